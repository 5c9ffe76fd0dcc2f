// Argument lists: caller's records, the list's own records, lookup, typed
// access, removal, cloning and assignment.
#include <clocale>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zuvo/values/ArgList.h"
#include "zuvo/core/Errors.h"
#include "zuvo/text/NumberUtil.h"
#include "zuvo/text/Values.h"

using namespace zuvo;

namespace {

// A string with its own copy of the text (not referring to a literal).
String str(char const* text) {
    return toStringObjectFromUTF8(text, static_cast<int>(std::strlen(text)));
}

std::string utf8(String const& text) {
    if (text->isNull()) return "<null>";
    String z = toUTF8N(text);
    return std::string(reinterpret_cast<char const*>(z->getData()), static_cast<size_t>(z->getDataBytes()));
}

// The names of a walk, sorted.
std::set<std::string> names(IConstEnum& walk) {
    std::set<std::string> result;
    while (walk.hasMore()) {
        PCT<IBase> element = walk.nextConst();
        result.insert(utf8(String(cast<IString>(element.get()))));
    }
    return result;
}

// The names in the list's own order.
std::vector<std::string> order(CArgList const& list, std::vector<char const*> const& candidates) {
    std::vector<std::string> result(candidates.size());
    for (char const* name : candidates) {
        int i = list.find(str(name));
        if (i >= 0) {
            if (static_cast<size_t>(i) >= result.size()) result.resize(i + 1);
            result[i] = name;
        }
    }
    while (!result.empty() && result.back().empty()) result.pop_back();
    return result;
}

class ArgList : public ::testing::Test {
protected:
    void SetUp() override { std::setlocale(LC_ALL, "C.UTF-8"); }
};

TEST_F(ArgList, EmptyListGivesEveryDefault) {
    CArgList list;
    String a = str("a");
    P<IURI> fallback = newObj<CURI>(String("file:///fallback"));
    EXPECT_TRUE(list.isCaseSensitive());
    EXPECT_FALSE(list.hasValue(a));
    EXPECT_TRUE(list.getValue(a).isNull());
    EXPECT_EQ(5, list.getIntValue(a, 5));
    EXPECT_EQ(-5LL, list.getInt64Value(a, -5));
    EXPECT_EQ(1.5f, list.getFloatValue(a, 1.5f));
    EXPECT_EQ(2.5, list.getDoubleValue(a, 2.5));
    EXPECT_TRUE(list.getBoolValue(a, true));
    EXPECT_EQ("dflt", utf8(list.getStringValue(a, str("dflt"))));
    EXPECT_EQ(fallback.get(), list.getURIValue(a, fallback).get());
    EXPECT_TRUE(list.getURIValue(a, nullptr).isNull());
    EXPECT_FALSE(list.removeValue(a));
    EXPECT_EQ(-1, list.find(a));
    P<IConstEnum> walk = list.getValueNameEnum();
    EXPECT_FALSE(walk->hasMore());
}

TEST_F(ArgList, SecondTemporaryOfANameChangesTheFirstRecord) {
    String name1 = str("a"), name2 = str("a");
    P<CInt> one = newObj<CInt>(1);
    P<CInt> two = newObj<CInt>(2);
    {
        CArg first(name1, one);
        CArg second(name2, two);
        EXPECT_EQ(2, one->getRefCount());
        CArgList list;
        list.addTempArg(&first);
        list.addTempArg(&second);
        EXPECT_EQ(0, list.find(str("a")));
        EXPECT_EQ(2, list.getIntValue(str("a"), 0));
        // The list's argument is the first record, now holding the second's value.
        EXPECT_EQ(&name1, first.name);
        EXPECT_EQ(static_cast<IBase*>(two.get()), first.value.get());
        EXPECT_EQ(1, one->getRefCount());
        EXPECT_EQ(3, two->getRefCount());
        {
            P<IConstEnum> walk = list.getValueNameEnum();
            EXPECT_EQ((std::set<std::string>{"a"}), names(*walk));
        }
        // A setter on the same name also writes into the caller's record.
        EXPECT_FALSE(list.setIntValue(str("a"), 3));
        EXPECT_EQ(3, CNumberUtil::extractIntValue(first.value.get(), 0));
        EXPECT_EQ(2, two->getRefCount());
    }
    EXPECT_EQ(1, one->getRefCount());
    EXPECT_EQ(1, two->getRefCount());
}

TEST_F(ArgList, NamesAreExact) {
    String iconName = str("iconURI");
    P<IURI> icon = newObj<CURI>(String("file:///usr/share/icon.png"));
    CArg arg(iconName, icon);
    CArgList list;
    list.addTempArg(&arg);
    EXPECT_TRUE(list.hasValue(str("iconURI")));
    EXPECT_FALSE(list.hasValue(str("iconuri")));
    EXPECT_FALSE(list.hasValue(str("iconURI ")));
    EXPECT_FALSE(list.hasValue(str("icon")));
    EXPECT_EQ(icon.get(), list.getURIValue(str("iconURI"), nullptr).get());
    EXPECT_TRUE(list.getURIValue(str("iconuri"), nullptr).isNull());
    // Any encoding of the same text is the same name.
    EXPECT_TRUE(list.hasValue(String(L"iconURI")));
}

TEST_F(ArgList, TypedSettersBoxAndTypedGettersConvert) {
    CArgList list;
    String a = str("a");
    EXPECT_TRUE(list.setIntValue(a, 1));
    EXPECT_FALSE(list.setIntValue(a, 2));
    EXPECT_EQ(2, list.getIntValue(a, 0));
    EXPECT_EQ(2LL, list.getInt64Value(a, 0));
    EXPECT_EQ(2.0f, list.getFloatValue(a, 0));
    EXPECT_EQ(2.0, list.getDoubleValue(a, 0));
    EXPECT_TRUE(list.getBoolValue(a, true));  // an int box is no flag
    EXPECT_FALSE(list.getBoolValue(a, false));
    EXPECT_EQ("x", utf8(list.getStringValue(a, str("x"))));
    EXPECT_TRUE(list.getURIValue(a, nullptr).isNull());

    // The box belongs to the list alone.
    P<IBase> box = list.getValue(a);
    EXPECT_EQ(2, dynamic_cast<CInt const&>(*box).getRefCount());

    struct Case {
        char const* name;
        bool (*set)(CArgList&, String const&);
        double expected;
    } const cases[] = {
        {"i64", [](CArgList& l, String const& n) { return l.setInt64Value(n, 1LL << 40); }, 1099511627776.0},
        {"f", [](CArgList& l, String const& n) { return l.setFloatValue(n, -1.5f); }, -1.5},
        {"d", [](CArgList& l, String const& n) { return l.setDoubleValue(n, 2.75); }, 2.75},
    };
    for (Case const& c : cases) {
        EXPECT_TRUE(c.set(list, str(c.name))) << c.name;
        EXPECT_EQ(c.expected, list.getDoubleValue(str(c.name), 0)) << c.name;
        EXPECT_FALSE(list.getBoolValue(str(c.name), false)) << c.name;
    }
    EXPECT_EQ(-1, list.getIntValue(str("f"), 0));  // truncated toward zero

    EXPECT_TRUE(list.setBoolValue(str("b"), true));
    EXPECT_TRUE(list.getBoolValue(str("b"), false));
    EXPECT_EQ(9, list.getIntValue(str("b"), 9));  // a flag is no number

    EXPECT_TRUE(list.setStringValue(str("s"), str("abc")));
    EXPECT_EQ("abc", utf8(list.getStringValue(str("s"), str("x"))));
    EXPECT_EQ(7, list.getIntValue(str("s"), 7));
}

TEST_F(ArgList, StringValuesShareTheObject) {
    CArgList list;
    String text = str("shared");
    list.setStringValue(str("s"), text);
    EXPECT_EQ(static_cast<IBase const*>(text.get()), list.getValue(str("s")).get());
    EXPECT_EQ(text.get(), list.getStringValue(str("s"), String()).get());
}

TEST_F(ArgList, NullValueIsAnArgument) {
    CArgList list;
    EXPECT_TRUE(list.setValue(str("n"), nullptr));
    EXPECT_TRUE(list.hasValue(str("n")));
    EXPECT_TRUE(list.getValue(str("n")).isNull());
    EXPECT_EQ(3, list.getIntValue(str("n"), 3));
    EXPECT_EQ("d", utf8(list.getStringValue(str("n"), str("d"))));
    EXPECT_FALSE(list.setValue(str("n"), nullptr));
    P<IConstEnum> walk = list.getValueNameEnum();
    EXPECT_EQ((std::set<std::string>{"n"}), names(*walk));
    EXPECT_TRUE(list.removeValue(str("n")));
    EXPECT_FALSE(list.hasValue(str("n")));
}

TEST_F(ArgList, RemovingKeepsTheOrderAndTheCallersRecords) {
    String nameA = str("a"), nameC = str("c");
    P<CInt> valueA = newObj<CInt>(1), valueC = newObj<CInt>(3);
    P<CInt> valueB = newObj<CInt>(2);
    CArg a(nameA, valueA), c(nameC, valueC);
    CArgList list;
    list.addTempArg(&a);
    list.setValue(str("b"), valueB);
    list.addTempArg(&c);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), order(list, {"a", "b", "c"}));
    EXPECT_EQ(2, valueB->getRefCount());

    // An owned argument gives up its value.
    EXPECT_TRUE(list.removeValue(str("b")));
    EXPECT_EQ(1, valueB->getRefCount());
    EXPECT_EQ((std::vector<std::string>{"a", "c"}), order(list, {"a", "b", "c"}));
    EXPECT_EQ(1, list.find(str("c")));

    // A caller's record is only dropped.
    EXPECT_TRUE(list.removeValue(str("a")));
    EXPECT_EQ(&nameA, a.name);
    EXPECT_EQ(static_cast<IBase*>(valueA.get()), a.value.get());
    EXPECT_EQ(2, valueA->getRefCount());
    EXPECT_EQ(0, list.find(str("c")));
    EXPECT_FALSE(list.removeValue(str("a")));
}

TEST_F(ArgList, RemoveAllFreesOwnedRecordsOnly) {
    String nameT = str("t");
    P<CInt> temporary = newObj<CInt>(1), owned = newObj<CInt>(2);
    CArg record(nameT, temporary);
    CArgList list;
    list.addTempArg(&record);
    list.setValue(str("o"), owned);
    EXPECT_EQ(2, owned->getRefCount());
    list.removeAllValues();
    EXPECT_FALSE(list.hasValue(str("t")));
    EXPECT_FALSE(list.hasValue(str("o")));
    EXPECT_EQ(1, owned->getRefCount());
    EXPECT_EQ(2, temporary->getRefCount());
    EXPECT_EQ(&nameT, record.name);
    EXPECT_EQ(static_cast<IBase*>(temporary.get()), record.value.get());
    // The list is usable again.
    list.addTempArg(&record);
    EXPECT_TRUE(list.setIntValue(str("o"), 5));
    EXPECT_EQ((std::vector<std::string>{"t", "o"}), order(list, {"t", "o"}));
}

TEST_F(ArgList, AssignmentAddsAndReplacesWithoutRemoving) {
    P<CValueList> source = newObj<CValueList>(true);
    source->setIntValue(str("x"), 1);
    source->setIntValue(str("z"), 3);
    CArgList list;
    list.setIntValue(str("y"), 2);
    list.setIntValue(str("z"), 0);
    IValueList& face = list;
    face = *source;
    EXPECT_EQ(2, list.getIntValue(str("y"), 0));
    EXPECT_EQ(1, list.getIntValue(str("x"), 0));
    EXPECT_EQ(3, list.getIntValue(str("z"), 0));
    // The values are shared, and the new arguments are the list's own: they
    // outlive the source and its names.
    P<IBase> x = source->getValue(str("x"));
    EXPECT_EQ(x.get(), list.getValue(str("x")).get());
    x = nullptr;
    source = nullptr;
    EXPECT_EQ(1, list.getIntValue(str("x"), 0));
    P<IConstEnum> walk = list.getValueNameEnum();
    EXPECT_EQ((std::set<std::string>{"x", "y", "z"}), names(*walk));
}

TEST_F(ArgList, CloneIsAnIndependentCaseInsensitiveList) {
    String upper = str("A"), lower = str("a");
    CArg first(upper, P<IBase>(newObj<CInt>(1)));
    CArgList list;
    list.addTempArg(&first);
    list.setIntValue(lower, 2);
    EXPECT_EQ(1, list.getIntValue(upper, 0));
    EXPECT_EQ(2, list.getIntValue(lower, 0));

    P<IValueList> copy = list.clone();
    EXPECT_FALSE(copy->isCaseSensitive());
    P<IConstEnum> walk = copy->getValueNameEnum();
    EXPECT_EQ(1u, names(*walk).size());
    // The later argument's value wins; the values are shared, not copied.
    EXPECT_EQ(list.getValue(lower).get(), copy->getValue(upper).get());

    copy->setIntValue(str("new"), 1);
    EXPECT_FALSE(list.hasValue(str("new")));
    list.removeAllValues();
    EXPECT_EQ(2, copy->getIntValue(str("a"), 0));
}

TEST_F(ArgList, CopiesTakeOverValuesAsTheirOwn) {
    String name = str("t");
    CArg record(name, P<IBase>(newObj<CInt>(4)));
    CArgList original;
    original.addTempArg(&record);
    original.setIntValue(str("o"), 5);
    {
        CArgList copy(original);
        EXPECT_EQ(4, copy.getIntValue(str("t"), 0));
        EXPECT_EQ(5, copy.getIntValue(str("o"), 0));
        // The copy's arguments are its own: a new value stays in the copy.
        copy.setIntValue(str("t"), 6);
        EXPECT_EQ(4, CNumberUtil::extractIntValue(record.value.get(), 0));

        CArgList assigned;
        assigned.setIntValue(str("keep"), 1);
        assigned = copy;
        EXPECT_EQ(6, assigned.getIntValue(str("t"), 0));
        EXPECT_EQ(1, assigned.getIntValue(str("keep"), 0));
        assigned = assigned;
        EXPECT_EQ(6, assigned.getIntValue(str("t"), 0));
    }
    EXPECT_EQ(4, original.getIntValue(str("t"), 0));
}

// Run under ASan: every name and walk must outlive what it came from.
TEST_F(ArgList, OwnedNamesAndNameWalksOutliveTheirSources) {
    CArgList list;
    {
        std::string text = "transient";
        String name = toStringObjectFromUTF8(text.c_str(), static_cast<int>(text.size()));
        list.setIntValue(name, 1);
        list.setStringValue(String(name), name);
    }
    EXPECT_EQ(-1, list.find(str("other")));
    EXPECT_EQ(0, list.find(str("transient")));
    EXPECT_EQ("transient", utf8(list.getStringValue(str("transient"), String())));

    P<IConstEnum> walk = list.getValueNameEnum();
    list.removeAllValues();
    list.setIntValue(str("later"), 2);
    EXPECT_EQ((std::set<std::string>{"transient"}), names(*walk));
    walk->reset();
    EXPECT_TRUE(walk->hasMore());
}

TEST_F(ArgList, RecordsWithoutANameAreRefused) {
    CArgList list;
    try {
        list.addTempArg(nullptr);
        ADD_FAILURE() << "no error";
    } catch (CInvalidArgError const& e) {
        EXPECT_EQ("addTempArg", utf8(e.getMethod()));
    }
    String name = str("a");
    CArg record(name, nullptr);
    record.name = nullptr;
    EXPECT_THROW(list.addTempArg(&record), CInvalidArgError);
    EXPECT_EQ(-1, list.find(str("a")));
}

} // namespace
