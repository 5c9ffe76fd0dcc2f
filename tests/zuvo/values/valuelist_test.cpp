/*
 * Tests CValueList, a table from names to reference-counted value objects. They cover name
 * matching with and without letter case, typed reads with defaults, table growth, removal, walking
 * the names, and copying. Many checks read reference counts or compare pointers, because the list
 * is expected to share value objects and to release them when they are replaced or removed. A
 * small subclass counts virtual calls and shows the bucket count, which the public interface
 * checks cannot tell.
 */
#include "zuvo/containers/ValueList.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Fakes.h"
#include "zuvo/core/Errors.h"
#include "zuvo/text/Values.h"

using namespace zuvo;
using namespace values_test;

namespace {

// Lets the tests see the table and count the stores that pass setValue.
class CProbeList : public CValueList {
public:
    // The counters start at zero but keep running through a test's preparations, so tests that
    // check an exact number after some setup set them back first.
    explicit CProbeList(bool caseSensitive = false) : CValueList(caseSensitive), stores(0), removals(0) {}
    // Counts before it hands on to the base class, so replacing an existing value counts as a
    // store too. The typed setters and the assignment show up here because they go through this
    // virtual method.
    bool setValue(String const& name, IBase* value) override {
        ++stores;
        return CValueList::setValue(name, value);
    }
    void removeAllValues() override {
        ++removals;
        CValueList::removeAllValues();
    }
    int buckets() const { return m_table.getBucketCount(); }
    int stores;
    int removals;
};

// Collects into a multiset because the order of the walk depends on the table: the comparison
// ignores order but still notices a name listed twice.
std::multiset<std::string> names(IValueList const& list) {
    std::multiset<std::string> result;
    P<IConstEnum> walk = list.getValueNameEnum();
    while (walk->hasMore()) result.insert(utf8(String(cast<IString>(walk->nextConst().get()))));
    return result;
}

} // namespace

TEST(ValueList, CaseInsensitiveNamesAreOneEntryUnderTheFirstName) {
    CValueList list;
    EXPECT_FALSE(list.isCaseSensitive());
    P<CInt> a = newObj<CInt>(1);
    P<CInt> b = newObj<CInt>(2);
    // setValue returns true when it makes a new entry and false when it replaces the value of an
    // existing one.
    EXPECT_TRUE(list.setValue(String("Width"), a));
    EXPECT_FALSE(list.setValue(String("WIDTH"), b));
    // Both sides are compared as IBase pointers, since a CInt pointer and its IBase part need not
    // have the same address.
    EXPECT_EQ(static_cast<IBase*>(b.get()), list.getValue(String("width")).get());
    EXPECT_TRUE(list.hasValue(String("wIdTh")));
    // Replacing the value under 'WIDTH' keeps the spelling of the first store, so the walk gives
    // 'Width' and nothing else.
    EXPECT_EQ((std::multiset<std::string>{"Width"}), names(list));
    EXPECT_EQ(1, a->getRefCount()) << "the replaced value is released";

    // Letters beyond ASCII go through the framework's lower-case mapping.
    EXPECT_TRUE(list.setIntValue(str("ÄRGER"), 5));
    EXPECT_EQ(5, list.getIntValue(str("ärger"), 0));
    // The third spelling, with one capital, must reach the entry stored in capitals; the check
    // after it uses the stored spelling.
    EXPECT_TRUE(list.removeValue(str("Ärger")));
    EXPECT_FALSE(list.hasValue(str("ÄRGER")));
}

TEST(ValueList, CaseSensitiveNamesAreKeptApart) {
    CValueList list(true);
    EXPECT_TRUE(list.isCaseSensitive());
    EXPECT_TRUE(list.setIntValue(String("Width"), 1));
    EXPECT_TRUE(list.setIntValue(String("width"), 2));
    EXPECT_FALSE(list.hasValue(String("WIDTH")));
    EXPECT_EQ(1, list.getIntValue(String("Width"), 0));
    EXPECT_EQ(2, list.getIntValue(String("width"), 0));
    EXPECT_EQ((std::multiset<std::string>{"Width", "width"}), names(list));
}

TEST(ValueList, NamesInOtherEncodingsFindTheSameEntry) {
    CValueList list(true);
    list.setIntValue(str("Größe"), 3);
    EXPECT_EQ(3, list.getIntValue(String("Gr\xf6\xdf" "e"), 0));
    EXPECT_EQ(3, list.getIntValue(String(L"Gr\u00f6\u00dfe"), 0));
}

// Every case stores one value and reads it back through each typed getter. The defaults passed are
// 7, true, false, 0.5, 0.25 and 'x', so a result equal to its default means that the stored kind
// did not suit that getter. Booleans are read with both defaults, since one alone could not tell a
// default from a stored value.
TEST(ValueList, TypedReadsTakeOnlyValuesOfASuitableKind) {
    struct Case {
        std::string what;
        std::function<void(CValueList&)> store;
        int asInt;            // default 7
        long long asInt64;    // default 7
        bool asBoolTrue;      // default true
        bool asBoolFalse;     // default false
        double asDouble;      // default 0.5
        float asFloat;        // default 0.25f
        std::string asString; // default "x"
    };
    // Just beyond 32 bits: read as int, the low 32 bits remain, which gives 5, while the 64-bit
    // read gives the full 4294967301.
    const long long big = (1LL << 32) + 5;
    // Numbers convert among each other and drop their fraction towards zero, so -2.7 reads as -2.
    // Text '12' is not parsed as a number, and numbers do not read as booleans or text. Where the
    // number does not fit the integer type, the smallest integer is expected: -3e9 gives INT_MIN
    // as int but fits 64 bits and gives -3000000000 there.
    std::vector<Case> cases = {
        {"null value", [](CValueList& l) { l.setValue(String("n"), nullptr); }, 7, 7, true, false, 0.5, 0.25f, "x"},
        {"text 12", [](CValueList& l) { l.setStringValue(String("n"), String("12")); }, 7, 7, true, false, 0.5,
         0.25f, "12"},
        {"empty text", [](CValueList& l) { l.setStringValue(String("n"), String("")); }, 7, 7, true, false, 0.5,
         0.25f, ""},
        {"null text", [](CValueList& l) { l.setStringValue(String("n"), String(nil)); }, 7, 7, true, false, 0.5,
         0.25f, "x"},
        {"double -2.7", [](CValueList& l) { l.setDoubleValue(String("n"), -2.7); }, -2, -2, true, false, -2.7,
         -2.7f, "x"},
        {"float 1.5", [](CValueList& l) { l.setFloatValue(String("n"), 1.5f); }, 1, 1, true, false, 1.5, 1.5f, "x"},
        {"int64 2^32+5", [big](CValueList& l) { l.setInt64Value(String("n"), big); }, 5, big, true, false,
         4294967301.0, 4294967301.0f, "x"},
        {"int -4", [](CValueList& l) { l.setIntValue(String("n"), -4); }, -4, -4, true, false, -4.0, -4.0f, "x"},
        {"bool true", [](CValueList& l) { l.setBoolValue(String("n"), true); }, 7, 7, true, true, 0.5, 0.25f, "x"},
        {"bool false", [](CValueList& l) { l.setBoolValue(String("n"), false); }, 7, 7, false, false, 0.5, 0.25f,
         "x"},
        {"NaN", [](CValueList& l) { l.setDoubleValue(String("n"), std::nan("")); }, INT_MIN, LLONG_MIN, true, false,
         std::nan(""), std::nanf(""), "x"},
        {"1e20", [](CValueList& l) { l.setDoubleValue(String("n"), 1e20); }, INT_MIN, LLONG_MIN, true, false, 1e20,
         1e20f, "x"},
        {"float -3e9", [](CValueList& l) { l.setFloatValue(String("n"), -3e9f); }, INT_MIN, -3000000000LL, true,
         false, -3e9, -3e9f, "x"},
        {"URI", [](CValueList& l) { l.setValue(String("n"), fakeURI("http://a/", "http", "/")); }, 7, 7, true, false,
         0.5, 0.25f, "x"},
        {"no entry", [](CValueList&) {}, 7, 7, true, false, 0.5, 0.25f, "x"},
    };
    for (Case const& c : cases) {
        CValueList list;
        c.store(list);
        // Stored under 'n' and read under 'N', so each read also depends on the default setting
        // that ignores letter case.
        String n("N");
        // A stored null is an entry although the getters answer with their defaults; the case that
        // stores nothing is the one without an entry.
        EXPECT_EQ(c.what != "no entry", list.hasValue(n)) << c.what;
        EXPECT_EQ(c.asInt, list.getIntValue(n, 7)) << c.what;
        EXPECT_EQ(c.asInt64, list.getInt64Value(n, 7)) << c.what;
        EXPECT_EQ(c.asBoolTrue, list.getBoolValue(n, true)) << c.what;
        EXPECT_EQ(c.asBoolFalse, list.getBoolValue(n, false)) << c.what;
        // NaN is unequal to itself, so an equality check could not pass here.
        if (std::isnan(c.asDouble)) {
            EXPECT_TRUE(std::isnan(list.getDoubleValue(n, 0.5))) << c.what;
            EXPECT_TRUE(std::isnan(list.getFloatValue(n, 0.25f))) << c.what;
        } else {
            EXPECT_EQ(c.asDouble, list.getDoubleValue(n, 0.5)) << c.what;
            EXPECT_EQ(c.asFloat, list.getFloatValue(n, 0.25f)) << c.what;
        }
        EXPECT_EQ(c.asString, utf8(list.getStringValue(n, String("x")))) << c.what;
        if (c.asString == "x") {
            // Without a default the getter still returns a string object, one that reports itself
            // as null, so the result can be dereferenced.
            EXPECT_TRUE(list.getStringValue(n)->isNull()) << c.what;
        }
    }
}

TEST(ValueList, NullValueIsAnEntry) {
    CValueList list;
    EXPECT_TRUE(list.setValue(String("n"), nullptr));
    EXPECT_TRUE(list.hasValue(String("n")));
    EXPECT_EQ(nullptr, list.getValue(String("n")).get());
    // The second store returns false: the entry counts as existing although its value is null.
    EXPECT_FALSE(list.setValue(String("n"), nullptr));
    EXPECT_EQ((std::multiset<std::string>{"n"}), names(list));
}

TEST(ValueList, StringAndURIValuesAreTheStoredObjects) {
    CValueList list;
    String text = str("zwölf");
    list.setStringValue(String("s"), text);
    // Comparing pointers shows that the list holds the caller's string object and makes no copy of
    // it.
    EXPECT_EQ(static_cast<IBase const*>(text.get()), list.getValue(String("s")).get());
    EXPECT_EQ(text.get(), list.getStringValue(String("s"), String("x")).get());

    P<IURI> uri = fakeURI("file:///tmp/a", "file", "/tmp/a");
    P<IURI> fallback = fakeURI("http://fallback/", "http", "/");
    list.setValue(String("u"), uri);
    list.setStringValue(String("t"), String("http://example.org/"));
    EXPECT_EQ(uri.get(), list.getURIValue(String("u"), fallback).get());
    EXPECT_EQ(fallback.get(), list.getURIValue(String("t"), fallback).get()) << "URI text is not a URI";
    EXPECT_EQ(nullptr, list.getURIValue(String("t"), nullptr).get());
    EXPECT_EQ(fallback.get(), list.getURIValue(String("missing"), fallback).get());
    // The count is read after the pointers returned by the getters are gone, so just the two
    // lasting references remain. The cast is needed because the count is read from the fake class.
    EXPECT_EQ(2, dynamic_cast<CFakeURI*>(uri.get())->getRefCount()) << "held by the test and the list only";
}

// The first seven entries fit 10 buckets. The eighth would fill 8 of 10 and doubles the table to
// 20. The fifteenth, at 15 of 20, still fits, and the sixteenth brings 40.
TEST(ValueList, TableGrowsByDoublingBelowItsLoadFactor) {
    CProbeList list;
    // No buckets exist before the first store, and removing all values brings the table back to
    // this state.
    EXPECT_EQ(0, list.buckets());
    std::vector<int> expected = {10, 10, 10, 10, 10, 10, 10, 20, 20, 20, 20, 20, 20, 20, 20, 40, 40};
    for (size_t i = 0; i < expected.size(); ++i) {
        list.setIntValue(str(std::to_string(i).c_str()), static_cast<int>(i));
        EXPECT_EQ(expected[i], list.buckets()) << "insertion " << i + 1;
        // Seven entries are in the table now, so one more would double it; the unchanged 10 shows
        // that the replacement added none.
        if (i == 6) {
            // Replacing a value makes no entry and so no growth.
            list.setIntValue(String("0"), 100);
            EXPECT_EQ(10, list.buckets());
        }
    }
    for (size_t i = 0; i < expected.size(); ++i) {
        // Entry 0 was replaced by 100 on the way. The default -1 would show up for an entry lost
        // while the table was growing.
        EXPECT_EQ(i == 0 ? 100 : static_cast<int>(i), list.getIntValue(str(std::to_string(i).c_str()), -1));
    }
    list.removeAllValues();
    EXPECT_EQ(0, list.buckets());
    EXPECT_FALSE(list.hasValue(String("3")));
    list.setIntValue(String("again"), 1);
    EXPECT_EQ(10, list.buckets());
}

TEST(ValueList, RemovingEntries) {
    CValueList list;
    EXPECT_FALSE(list.removeValue(String("never")));
    P<CInt> box = newObj<CInt>(4);
    list.setValue(String("Box"), box);
    list.setIntValue(String("other"), 1);
    // One reference belongs to the test and one to the list.
    EXPECT_EQ(2, box->getRefCount());
    EXPECT_FALSE(list.removeValue(String("never")));
    // The name is given in capitals, yet the entry goes and its reference to the box is given
    // back.
    EXPECT_TRUE(list.removeValue(String("BOX")));
    EXPECT_EQ(1, box->getRefCount());
    EXPECT_FALSE(list.hasValue(String("box")));
    EXPECT_FALSE(list.removeValue(String("box")));
    EXPECT_EQ((std::multiset<std::string>{"other"}), names(list));

    list.setValue(String("Box"), box);
    list.removeAllValues();
    EXPECT_EQ(1, box->getRefCount());
    EXPECT_TRUE(names(list).empty());

    {
        CValueList holder;
        holder.setValue(String("b"), box);
        EXPECT_EQ(2, box->getRefCount());
    }
    EXPECT_EQ(1, box->getRefCount()) << "the list's end releases its values";
}

TEST(ValueList, NameEnumeration) {
    CValueList list;
    P<IConstEnum> empty = list.getValueNameEnum();
    EXPECT_FALSE(empty->hasMore());
    // The enumeration reports -1, whether it is fresh, filled or finished, so callers have to walk
    // with hasMore instead of counting.
    EXPECT_EQ(-1, empty->getElementCount());
    // Reading past the end throws and does not return null, so hasMore has to be asked first.
    EXPECT_THROW(empty->nextConst(), CEndOfEnumError);

    std::multiset<std::string> given;
    // Twelve entries pass the growth at the eighth, so the walk also covers names that were moved
    // to a larger table.
    for (int i = 0; i < 12; ++i) {
        std::string name = "Name" + std::to_string(i);
        list.setIntValue(str(name.c_str()), i);
        given.insert(name);
    }
    P<IConstEnum> walk = list.getValueNameEnum();
    EXPECT_EQ(-1, walk->getElementCount());
    std::multiset<std::string> seen;
    while (walk->hasMore()) {
        // The name is held by a counted pointer while the body changes the list, and is read
        // before that change.
        PC<IBase> name = walk->nextConst();
        ASSERT_NE(nullptr, tryCast<IString>(name.get()));
        seen.insert(utf8(String(tryCast<IString>(name.get()))));
        // Replacing a value leaves the walk good.
        list.setIntValue(String("NAME0"), 99);
    }
    EXPECT_EQ(given, seen);
    EXPECT_EQ(-1, walk->getElementCount());
    EXPECT_THROW(walk->nextConst(), CEndOfEnumError);

    // After new entries the walk starts again over the table as it is.
    list.setIntValue(String("late"), 1);
    walk->reset();
    seen.clear();
    while (walk->hasMore()) seen.insert(utf8(String(cast<IString>(walk->nextConst().get()))));
    given.insert("late");
    EXPECT_EQ(given, seen);
}

TEST(ValueList, EnumerationKeepsItsListAlive) {
    P<IValueList> list = newObj<CValueList>(false);
    list->setIntValue(String("only"), 1);
    // The clone is a temporary and the original is dropped next, so after this the enumeration
    // alone can keep the clone's table alive.
    P<IConstEnum> walk = list->clone()->getValueNameEnum();
    list = nullptr;
    ASSERT_TRUE(walk->hasMore());
    EXPECT_EQ("only", utf8(String(cast<IString>(walk->nextConst().get()))));
    EXPECT_FALSE(walk->hasMore());
}

TEST(ValueList, AssignmentAndCloneShareTheValueObjects) {
    CValueList source(false);
    P<CInt> box = newObj<CInt>(1);
    source.setValue(String("Box"), box);
    source.setStringValue(String("Text"), String("t"));

    CProbeList target(true);
    target.setIntValue(String("gone"), 1);
    // Storing 'gone' has already counted once, so the counter is set back before the assignment is
    // measured.
    target.stores = 0;
    // The cast selects the assignment declared by the interface. It is expected to clear the
    // target once, take over the letter-case setting and store the source's two entries.
    static_cast<IValueList&>(target) = source;
    EXPECT_FALSE(target.isCaseSensitive());
    EXPECT_EQ(1, target.removals);
    EXPECT_EQ(2, target.stores) << "assignment stores through the virtual setValue";
    EXPECT_FALSE(target.hasValue(String("gone")));
    EXPECT_TRUE(target.hasValue(String("BOX")));
    EXPECT_EQ((std::multiset<std::string>{"Box", "Text"}), names(target));

    P<IValueList> clone = source.clone();
    CValueList copy(source);
    // Three ways of copying are compared: clone, the class's own copy constructor and the
    // constructor taking the interface. The assigned target joins them in the loop.
    CValueList fromInterface(static_cast<IValueList const&>(source));
    for (IValueList const* list : {static_cast<IValueList const*>(&target),
                                   static_cast<IValueList const*>(clone.get()),
                                   static_cast<IValueList const*>(&copy),
                                   static_cast<IValueList const*>(&fromInterface)}) {
        EXPECT_FALSE(list->isCaseSensitive());
        EXPECT_EQ(static_cast<IBase*>(box.get()), list->getValue(String("box")).get());
    }
    // The lists hold the same box, so a change made through one reference is seen in each of them.
    box->setIntValue(42);
    EXPECT_EQ(42, source.getIntValue(String("Box"), 0));
    EXPECT_EQ(42, clone->getIntValue(String("Box"), 0));
    EXPECT_EQ(42, target.getIntValue(String("Box"), 0));

    CValueList sensitive(true);
    sensitive.setIntValue(String("A"), 1);
    sensitive.setIntValue(String("a"), 2);
    CValueList plain;
    // The target ignores letter case before this. It must take over the setting before it stores,
    // or 'A' and 'a' would end as one entry.
    plain = sensitive;
    EXPECT_TRUE(plain.isCaseSensitive());
    EXPECT_EQ(2, plain.getIntValue(String("a"), 0));
    EXPECT_EQ(1, plain.getIntValue(String("A"), 0));
}

TEST(ValueList, SelfAssignmentKeepsEveryEntry) {
    CProbeList list;
    list.setIntValue(String("a"), 1);
    list.setStringValue(String("b"), String("two"));
    list.stores = 0;
    IValueList& self = list;
    // Assigns through the interface and then through the class itself. Clearing the target first
    // would lose the entries, as source and target are the same object.
    self = list;
    list = list;
    EXPECT_EQ(0, list.removals);
    EXPECT_EQ(0, list.stores);
    EXPECT_EQ(1, list.getIntValue(String("a"), 0));
    EXPECT_EQ("two", utf8(list.getStringValue(String("b"))));
}

TEST(ValueList, TypedSettersStoreNewBoxesThroughSetValue) {
    CProbeList list;
    EXPECT_TRUE(list.setIntValue(String("i"), 1));
    EXPECT_TRUE(list.setInt64Value(String("l"), 2));
    EXPECT_TRUE(list.setBoolValue(String("b"), true));
    EXPECT_TRUE(list.setDoubleValue(String("d"), 4.0));
    EXPECT_TRUE(list.setFloatValue(String("f"), 5.0f));
    EXPECT_TRUE(list.setStringValue(String("s"), String("6")));
    EXPECT_FALSE(list.setIntValue(String("I"), 7));
    // Six new entries and one replacement make seven calls: 'I' meets the entry 'i', so that
    // setter returned false.
    EXPECT_EQ(7, list.stores);
    EXPECT_NE(nullptr, tryCast<IInt>(list.getValue(String("i")).get()));
    EXPECT_NE(nullptr, tryCast<IInt64>(list.getValue(String("l")).get()));
    EXPECT_NE(nullptr, tryCast<IBool>(list.getValue(String("b")).get()));
    EXPECT_NE(nullptr, tryCast<IDouble>(list.getValue(String("d")).get()));
    EXPECT_NE(nullptr, tryCast<IFloat>(list.getValue(String("f")).get()));
    P<IBase> stored = list.getValue(String("i"));
    // The temporaries of the checks above are gone by now, so no further reference is counted.
    EXPECT_EQ(2, dynamic_cast<CInt*>(stored.get())->getRefCount()) << "the list's reference and the test's";
}
