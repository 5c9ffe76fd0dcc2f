/*
 * Checks the enumerations that hand out the elements of several sub enumerations as one sequence,
 * together with the enumeration that has no elements. The fixture owns four items, and sub()
 * builds lists over them with a real or a pretended count. A multi enum has two phases: sub
 * enumerations are added first, and the first enumeration call then closes the list. Walking uses
 * the sub enumerations' own positions, so several tests keep a reference to a sub enumeration and
 * move or reset it from outside.
 */
#include "zuvo/core/Enum.h"
#include "zuvo/containers/MultiEnum.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestObjects.h"

using namespace zuvo;
using namespace containers_test;

namespace {

typedef std::vector<IBase const*> List;

class MultiEnumTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 4; ++i) items.push_back(newObj<CItem>(i));
    }
    void TearDown() override {
        // Locals of the test body are gone by now, so the fixture's own reference must be the last
        // one. A higher number means that some enumeration kept an item.
        for (auto& item : items) EXPECT_EQ(1, refs(item));
    }
    IBase* item(int i) { return items[i].get(); }
    // The default -2 stands for "announce the real size". Any other value is passed on unchanged,
    // so -1 can announce an unknown count for a list that does have elements.
    PT<IEnum> sub(std::vector<int> const& indexes, int announced = -2) {
        std::vector<P<IBase> > list;
        for (int i : indexes) list.push_back(items[i]);
        return listEnum(list, announced == -2 ? static_cast<int>(list.size()) : announced);
    }

    std::vector<P<IBase> > items;
};

// The end must be reported by a CEndOfEnumError that names this very enumeration. Addresses are
// compared as IBase pointers, so an error about a sub enumeration would not pass.
template <class E> void expectEndAbout(E& e) {
    try {
        e.nextConst();
        ADD_FAILURE() << "no end of enumeration";
    } catch (CEndOfEnumError const& error) {
        EXPECT_EQ(static_cast<IBase const*>(&e), error.getObject());
    }
}

} // namespace

TEST(EmptyEnum, HasNothing) {
    P<IEnum> e = newObj<CEmptyEnum>();
    EXPECT_FALSE(e->hasMore());
    EXPECT_EQ(0, e->getElementCount());
    e->reset();
    EXPECT_FALSE(e->hasMore());
    expectEndAbout(*e);
    try {
        e->next();
        ADD_FAILURE() << "no end of enumeration";
    } catch (CEndOfEnumError const& error) {
        EXPECT_EQ(static_cast<IBase const*>(e.get()), error.getObject());
        EXPECT_EQ("Object error", utf8(error.getType()));
    }
}

TEST_F(MultiEnumTest, EmptyMultiEnum) {
    P<CMultiEnum> m = newObj<CMultiEnum>();
    EXPECT_FALSE(m->hasMore());
    EXPECT_EQ(0, m->getElementCount());
    expectEndAbout(static_cast<IEnum&>(*m));
    P<CConstMultiEnum> c = newObj<CConstMultiEnum>();
    EXPECT_FALSE(c->hasMore());
    expectEndAbout(static_cast<IConstEnum&>(*c));
}

TEST_F(MultiEnumTest, WalksSubEnumerationsInOrder) {
    P<CMultiEnum> m = newObj<CMultiEnum>();
    m->addSubEnum(sub({0, 1}));
    // An empty list between two filled ones must be passed over, not taken for the end.
    m->addSubEnum(sub({}));
    m->addSubEnum(sub({2}));
    EXPECT_EQ(3, m->getElementCount());
    EXPECT_EQ((List{item(0), item(1), item(2)}), walk(*m));
    // The count is the total 2 + 0 + 1 = 3, not what is left, so walking to the end does not
    // change it.
    EXPECT_EQ(3, m->getElementCount());
    expectEndAbout(static_cast<IEnum&>(*m));
    EXPECT_THROW(m->next(), CEndOfEnumError);

    P<CConstMultiEnum> c = newObj<CConstMultiEnum>();
    P<CArray> array = arrayOf({item(3), item(0)});
    c->addSubEnum(P<IConstEnum>(array->getConstElementEnum()));
    c->addSubEnum(sub({1}));
    EXPECT_EQ(3, c->getElementCount());
    EXPECT_EQ((List{item(3), item(0), item(1)}), walk(*c));
    expectEndAbout(static_cast<IConstEnum&>(*c));
}

// A sub enumeration continues from where it stands when added. One of three elements is already
// taken, so two come out, while the count still says 3.
TEST_F(MultiEnumTest, PartlyWalkedSubEnumeration) {
    P<IEnum> three = sub({0, 1, 2});
    three->next();
    P<CMultiEnum> m = newObj<CMultiEnum>();
    m->addSubEnum(three);
    EXPECT_EQ(3, m->getElementCount());
    EXPECT_EQ((List{item(1), item(2)}), walk(*m));
}

TEST_F(MultiEnumTest, UnknownCountSticks) {
    // Adding up the numbers blindly would give 2 + -1 = 1 for the first two rows. One -1 must make
    // the sum unknown wherever it stands, and later known counts must not bring it back.
    std::vector<std::vector<int> > counts = {{-1, 2}, {2, -1}, {-1}, {0, -1, 0}};
    for (auto const& announced : counts) {
        P<CMultiEnum> m = newObj<CMultiEnum>();
        for (int n : announced) m->addSubEnum(sub({0}, n));
        EXPECT_EQ(-1, m->getElementCount());
    }
}

// Calls that move nothing, such as getElementCount() and reset(), lock the list just as next()
// does.
TEST_F(MultiEnumTest, LockedAfterFirstEnumerationCall) {
    std::vector<std::pair<std::string, std::function<void(CMultiEnum&)> > > firstCalls = {
        {"hasMore", [](CMultiEnum& m) { m.hasMore(); }},
        {"getElementCount", [](CMultiEnum& m) { m.getElementCount(); }},
        {"reset", [](CMultiEnum& m) { m.reset(); }},
        {"next", [](CMultiEnum& m) { m.next(); }},
        {"nextConst", [](CMultiEnum& m) { m.nextConst(); }},
    };
    for (auto const& call : firstCalls) {
        // Each call needs its own multi enum, because one that is already locked would hide a call
        // that fails to lock.
        P<CMultiEnum> m = newObj<CMultiEnum>();
        m->addSubEnum(sub({0}));
        call.second(*m);
        try {
            m->addSubEnum(sub({1}));
            ADD_FAILURE() << call.first << " did not lock";
        } catch (CInvalidObjectStateError const& error) {
            EXPECT_EQ(static_cast<IBase const*>(static_cast<IEnum*>(m.get())), error.getObject()) << call.first;
            EXPECT_EQ("No more sub enums can be added to a multi enum after one of its IEnum methods has been "
                      "called.",
                      utf8(error.getReason()));
            std::string text = utf8(error.getText());
            EXPECT_EQ(0u, text.find("The object is in an invalid state (object: "));
            // The object's own text stands between the two checked pieces and is left out of the
            // comparison.
            EXPECT_NE(std::string::npos, text.find("): No more sub enums"));
        }
        EXPECT_EQ(1, m->getElementCount()) << call.first << ": nothing was added";
    }

    // The const variant locks in the same way, but its message names IConstEnum instead of IEnum.
    P<CConstMultiEnum> c = newObj<CConstMultiEnum>();
    c->hasMore();
    try {
        c->addSubEnum(sub({1}));
        ADD_FAILURE() << "not locked";
    } catch (CInvalidObjectStateError const& error) {
        EXPECT_EQ("No more sub enums can be added to a multi enum after one of its IConstEnum methods has been "
                  "called.",
                  utf8(error.getReason()));
    }
}

TEST_F(MultiEnumTest, NestedMultiEnumIsLockedByItsOwner) {
    P<CMultiEnum> inner = newObj<CMultiEnum>();
    inner->addSubEnum(sub({0}));
    P<CMultiEnum> outer = newObj<CMultiEnum>();
    outer->addSubEnum(inner);
    // The test makes no enumeration call on inner; adding it to outer is enough to lock it.
    EXPECT_THROW(inner->addSubEnum(sub({1})), CInvalidObjectStateError);
    EXPECT_EQ((List{item(0)}), walk(*outer));
}

TEST_F(MultiEnumTest, NullSubEnumerationIsRefused) {
    P<CMultiEnum> m = newObj<CMultiEnum>();
    EXPECT_THROW(m->addSubEnum(nullptr), CInvalidArgError);
    P<CConstMultiEnum> c = newObj<CConstMultiEnum>();
    EXPECT_THROW(c->addSubEnum(nullptr), CInvalidArgError);
    // A refused null leaves no trace in the count.
    EXPECT_EQ(0, m->getElementCount());
}

TEST_F(MultiEnumTest, ResetDoesNotResetSubEnumerations) {
    P<IEnum> a = sub({0, 1});
    P<IEnum> b = sub({2});
    P<CMultiEnum> m = newObj<CMultiEnum>();
    m->addSubEnum(a);
    m->addSubEnum(b);
    EXPECT_EQ(3u, walk(*m).size());
    m->reset();
    // The reset starts m again at its first sub enumeration, but a and b still stand at their
    // ends, so nothing is left to hand out.
    EXPECT_FALSE(m->hasMore());
    a->reset();
    b->reset();
    // The subs are rewound first, then m, whose hasMore() has already looked through them.
    m->reset();
    EXPECT_EQ((List{item(0), item(1), item(2)}), walk(*m));
}

TEST_F(MultiEnumTest, SameSubEnumerationTwice) {
    P<IEnum> twice = sub({0, 1});
    P<CMultiEnum> m = newObj<CMultiEnum>();
    m->addSubEnum(twice);
    m->addSubEnum(twice);
    // The count adds the same list twice, 2 + 2 = 4. Both entries share one position, however, so
    // the second is already at its end and the walk yields just two items.
    EXPECT_EQ(4, m->getElementCount());
    EXPECT_EQ((List{item(0), item(1)}), walk(*m));
}

TEST_F(MultiEnumTest, NextAndNextConstWalkOneSequence) {
    P<CMultiEnum> m = newObj<CMultiEnum>();
    m->addSubEnum(sub({0, 1}));
    m->addSubEnum(sub({2, 3}));
    // The two methods alternate and also cross from the first sub enumeration to the second, so
    // they must share one position.
    EXPECT_EQ(item(0), m->next().get());
    EXPECT_EQ(item(1), m->nextConst().get());
    EXPECT_EQ(item(2), m->next().get());
    EXPECT_EQ(item(3), m->nextConst().get());
    EXPECT_FALSE(m->hasMore());
}

TEST_F(MultiEnumTest, ReleasesSubEnumerations) {
    P<IEnum> a = sub({0});
    {
        P<CMultiEnum> m = newObj<CMultiEnum>();
        m->addSubEnum(a);
        m->hasMore();
        // One reference belongs to the test; the other two are held by m once hasMore() has run.
        // Both must go when m is destroyed.
        EXPECT_EQ(3, refs(a));
    }
    EXPECT_EQ(1, refs(a));
}
