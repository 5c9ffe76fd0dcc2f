/*
 * Checks CPartitionedBucket, which keeps elements in partitions found by name. Most calls take a
 * partition name, and the null name, kept in the fixture as all, stands for every partition at
 * once, except when adding, where it is refused. Tests turn an enumeration into a string of
 * letters, so order and duplicates show in one comparison, and read reference counts to see who
 * still holds an element. Two differences run through the tests: removing elements one by one
 * leaves an empty partition behind while clearing takes it away, and a walk over one partition is
 * live while a walk over all has its partitions fixed.
 */
#include "zuvo/containers/PartitionedBucket.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "zuvo/core/Errors.h"

using namespace zuvo;

namespace {

// An object known by its letter.
class CItem : public CObject {
public:
    explicit CItem(char letter) : letter(letter) {}
    char letter;
};

// Reads the walk to its end, so a second call on the same walk gives an empty string until it is
// reset. A null or an object of another class shows up as '?'.
std::string letters(IConstEnum& walk) {
    std::string result;
    while (walk.hasMore()) {
        PC<IBase> element = walk.nextConst();
        CItem const* item = dynamic_cast<CItem const*>(element.get());
        result.push_back(item ? item->letter : '?');
    }
    return result;
}

std::string letters(PT<IEnum> const& walk) {
    // Keeps a freshly returned enumeration alive while it is read.
    P<IEnum> held = walk;
    return letters(*held);
}

std::string constLetters(PT<IConstEnum> const& walk) {
    P<IConstEnum> held = walk;
    return letters(*held);
}

// The test framework builds a new fixture for each test, so the bucket starts without partitions.
class PartitionedBucketTest : public ::testing::Test {
protected:
    PartitionedBucketTest()
        : a(newObj<CItem>('A')), b(newObj<CItem>('B')), c(newObj<CItem>('C')), d(newObj<CItem>('D')),
          e(newObj<CItem>('E')), bucket(newObj<CPartitionedBucket>()) {}

    // An enumeration over the given objects.
    static PT<IEnum> enumOf(std::vector<IBase*> const& objects) {
        // The array is a local, and the enumeration returned keeps it and its references alive.
        // Tests that count references must therefore let go of such enumerations first.
        P<CArray> array = newObj<CArray>();
        for (IBase* object : objects) array->add(object);
        return array->getElementEnum();
    }

    // Each object has this one reference of the fixture, so a count of 1 means that no bucket or
    // walk holds it any more.
    P<CItem> a, b, c, d, e;
    P<CPartitionedBucket> bucket;
    const String all = String(nil);
};

} // namespace

TEST_F(PartitionedBucketTest, PartitionNamesIgnoreCase) {
    bucket->add(String("Fonts"), a);
    EXPECT_EQ(1, bucket->getElementCount(String("fonts")));
    bucket->add(String("FONTS"), b);
    EXPECT_EQ(2, bucket->getElementCount(String("Fonts")));
    // Three spellings reach the same partition, in which the elements keep the order they were
    // added in.
    EXPECT_EQ("AB", letters(bucket->getElementEnum(String("fOnTs"))));
    EXPECT_TRUE(bucket->contains(String("fonts"), b));
}

TEST_F(PartitionedBucketTest, UnknownNameIsEmptyAndStaysAbsent) {
    bucket->add(String("known"), a);
    String unknown("unknown");
    // From here to the check of getPartition the calls read, remove or clear under a name that was
    // not added. They must act as on an empty partition without creating one.
    P<IEnum> walk = bucket->getElementEnum(unknown);
    EXPECT_FALSE(walk->hasMore());
    EXPECT_EQ(0, walk->getElementCount());
    EXPECT_THROW(walk->next(), CEndOfEnumError);
    P<IConstEnum> constWalk = bucket->getConstElementEnum(unknown);
    EXPECT_FALSE(constWalk->hasMore());
    EXPECT_EQ(0, constWalk->getElementCount());
    EXPECT_TRUE(bucket->isEmpty(unknown));
    EXPECT_EQ(0, bucket->getElementCount(unknown));
    EXPECT_FALSE(bucket->contains(unknown, a));
    EXPECT_FALSE(bucket->remove(unknown, a));
    P<IEnum> elements = enumOf({a});
    bucket->removeAll(unknown, *elements);
    bucket->removeAll(unknown);
    bucket->compact(unknown);
    bucket->clear(unknown);
    EXPECT_TRUE(bucket->getPartition(unknown).isNull()) << "only adding makes a partition";
    // The calls with the unknown name left the other partition alone.
    EXPECT_EQ(1, bucket->getElementCount(all));
}

TEST_F(PartitionedBucketTest, SameObjectTwiceInOnePartition) {
    bucket->add(String("p"), a);
    bucket->add(String("p"), a);
    EXPECT_EQ(2, bucket->getElementCount(String("p")));
    // The fixture's reference plus one for each of the two places in the partition.
    EXPECT_EQ(3, a->getRefCount());
    EXPECT_TRUE(bucket->remove(String("p"), a));
    EXPECT_EQ(1, bucket->getElementCount(String("p")));
    EXPECT_TRUE(bucket->contains(String("p"), a));
    EXPECT_TRUE(bucket->remove(String("p"), a));
    // Both occurrences are gone after two calls, so the third finds nothing.
    EXPECT_FALSE(bucket->remove(String("p"), a));
    // The emptied partition stays.
    EXPECT_FALSE(bucket->getPartition(String("p")).isNull());
    EXPECT_TRUE(bucket->isEmpty(String("p")));
    EXPECT_EQ(1, a->getRefCount());
}

TEST_F(PartitionedBucketTest, NullNameRemovesFromEveryPartition) {
    bucket->add(String("a"), a);
    bucket->add(String("b"), b);
    bucket->add(String("b"), a);
    bucket->add(String("b"), a);
    EXPECT_TRUE(bucket->contains(all, a));
    // Partition a holds A, and b holds B, A, A. This call takes one A from each, which leaves b
    // with B, A.
    EXPECT_TRUE(bucket->remove(all, a));
    EXPECT_FALSE(bucket->contains(String("a"), a));
    EXPECT_EQ("BA", letters(bucket->getElementEnum(String("b")))) << "one occurrence per partition";
    // Partition a has no A left, but a match in a single partition is enough for true.
    EXPECT_TRUE(bucket->remove(all, a));
    EXPECT_FALSE(bucket->contains(all, a));
    EXPECT_FALSE(bucket->remove(all, a));
    EXPECT_TRUE(bucket->contains(all, b));
    EXPECT_FALSE(bucket->contains(all, c));
}

TEST_F(PartitionedBucketTest, NullNameCountsAndEnumeratesEveryPartition) {
    bucket->add(String("two"), a);
    bucket->add(String("two"), b);
    bucket->add(String("three"), c);
    bucket->add(String("three"), d);
    bucket->add(String("three"), e);
    EXPECT_EQ(5, bucket->getElementCount(all));

    // Grouped by partition, in order within each; the partition order is the table's.
    std::string seen = letters(bucket->getElementEnum(all));
    // Both partition orders are accepted, so the test does not depend on how the table arranges
    // its names. A mixture such as ACBDE would fail.
    EXPECT_TRUE(seen == "ABCDE" || seen == "CDEAB") << seen;
    std::string constSeen = constLetters(bucket->getConstElementEnum(all));
    EXPECT_EQ(seen, constSeen);

    // A walk over all partitions holds them as they were; later partitions are not in it.
    P<IEnum> walk = bucket->getElementEnum(all);
    bucket->add(String("later"), a);
    // Five letters, although the bucket now counts six: the new partition is not part of the older
    // walk.
    EXPECT_EQ(seen, letters(*walk));
    EXPECT_EQ(6, bucket->getElementCount(all));

    // Compacting concerns storage and must not lose elements.
    bucket->compact(all);
    EXPECT_EQ(6, bucket->getElementCount(all));
}

TEST_F(PartitionedBucketTest, NullNameIsEmptyOnlyWithoutElements) {
    EXPECT_TRUE(bucket->isEmpty(all));
    EXPECT_EQ(0, bucket->getElementCount(all));
    EXPECT_EQ("", letters(bucket->getElementEnum(all)));
    bucket->add(String("x"), a);
    bucket->add(String("y"), b);
    EXPECT_FALSE(bucket->isEmpty(all));
    // Partition x is now empty but still exists, so isEmpty has to look at elements, not at the
    // number of partitions.
    bucket->remove(String("x"), a);
    EXPECT_FALSE(bucket->isEmpty(all));
    bucket->remove(String("y"), b);
    EXPECT_TRUE(bucket->isEmpty(all)) << "partitions left empty";
    EXPECT_FALSE(bucket->getPartition(String("x")).isNull());
}

TEST_F(PartitionedBucketTest, ClearTakesThePartitionAway) {
    bucket->add(String("a"), a);
    bucket->add(String("a"), b);
    bucket->add(String("other"), c);
    // Holds the partition as it is now. Clearing detaches that partition from the bucket, and the
    // add of d below makes a new one under the same name.
    P<IEnum> before = bucket->getElementEnum(String("a"));
    bucket->clear(String("A"));
    EXPECT_TRUE(bucket->getPartition(String("a")).isNull());
    bucket->add(String("a"), d);
    EXPECT_EQ("AB", letters(*before)) << "an older walk keeps the old elements";
    EXPECT_EQ("D", letters(bucket->getElementEnum(String("a"))));
    // The new D and the C in the other partition.
    EXPECT_EQ(2, bucket->getElementCount(all));

    // Without elements to look for, removeAll empties the partition, and c is back to the
    // fixture's reference.
    bucket->removeAll(String("other"));
    EXPECT_EQ(1, c->getRefCount());
    bucket->removeAll(all);
    EXPECT_TRUE(bucket->isEmpty(all));
    // With the null name, removeAll also takes the partitions away, unlike remove, which leaves
    // them empty.
    EXPECT_TRUE(bucket->getPartition(String("a")).isNull());
    bucket->add(String("a"), e);
    bucket->clear(all);
    EXPECT_EQ(0, bucket->getElementCount(all));
    EXPECT_EQ(1, e->getRefCount());
}

TEST_F(PartitionedBucketTest, WalkOfOnePartitionSeesLaterChanges) {
    bucket->add(String("p"), a);
    P<IEnum> walk = bucket->getElementEnum(String("p"));
    // The walk was made before this add and still delivers B, because it reads the partition
    // itself and not a copy.
    bucket->add(String("p"), b);
    EXPECT_EQ("AB", letters(*walk));
}

TEST_F(PartitionedBucketTest, AddAllAndRemoveAllWithElements) {
    P<IEnum> three = enumOf({a, b, c});
    bucket->addAll(String("p"), *three);
    P<IEnum> two = enumOf({b, a});
    bucket->addAll(String("q"), *two);
    EXPECT_EQ("ABC", letters(bucket->getElementEnum(String("p"))));

    P<IEnum> drop = enumOf({a});
    // A is dropped from p alone; q still has its A.
    bucket->removeAll(String("p"), *drop);
    EXPECT_EQ("BC", letters(bucket->getElementEnum(String("p"))));
    EXPECT_EQ("BA", letters(bucket->getElementEnum(String("q"))));

    // With the null name the elements are read once and leave every partition.
    P<IEnum> both = enumOf({b, a});
    // The enumeration can be read through only once, yet A and B must leave both partitions.
    // Reading it afresh for each partition would find it used up after the first.
    bucket->removeAll(all, *both);
    EXPECT_FALSE(both->hasMore());
    EXPECT_EQ("C", letters(bucket->getElementEnum(String("p"))));
    EXPECT_EQ("", letters(bucket->getElementEnum(String("q"))));
    // The arrays behind the enumerations hold references too, so they go before the counts are
    // read. C is left out of the check because p still holds it.
    three = two = drop = both = nullptr;
    EXPECT_EQ(1, a->getRefCount());
    EXPECT_EQ(1, b->getRefCount());
}

TEST_F(PartitionedBucketTest, NullNameCannotBeAddedTo) {
    EXPECT_THROW(bucket->add(all, a), CInvalidArgError);
    P<IEnum> elements = enumOf({a});
    EXPECT_THROW(bucket->addAll(all, *elements), CInvalidArgError);
    EXPECT_TRUE(bucket->isEmpty(all));
    // The array behind elements refers to a. After its release the count of 1 shows that the
    // refused calls kept nothing.
    elements = nullptr;
    EXPECT_EQ(1, a->getRefCount());
    // The empty name is an ordinary name.
    bucket->add(String(""), a);
    EXPECT_EQ(1, bucket->getElementCount(String("")));
    EXPECT_EQ(1, bucket->getElementCount(all));
}

TEST_F(PartitionedBucketTest, BucketReleasesItsElements) {
    bucket->add(String("p"), a);
    bucket->add(String("q"), a);
    P<IEnum> walk = bucket->getElementEnum(String("p"));
    // The fixture, p and q hold one each. The walk adds none, because it holds the partition and
    // not the element.
    EXPECT_EQ(3, a->getRefCount());
    // Releases q and its reference, while p lives on through the walk.
    bucket = nullptr;
    EXPECT_EQ("A", letters(*walk)) << "a walk keeps its partition's elements";
    walk = nullptr;
    EXPECT_EQ(1, a->getRefCount());
}
