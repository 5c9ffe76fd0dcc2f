// Parsing, copying and comparing language ids.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "langid/LanguageID.h"

using langid::CLanguageID;

namespace {

// Each sub-id is copied into a std::wstring, so the returned list stays valid after the id is
// reassigned or deleted. A cleared id has a count of 0 and gives an empty list, while an id built
// from empty text gives one empty string.
std::vector<std::wstring> subIDsOf(CLanguageID const& id) {
    std::vector<std::wstring> result;
    for (int i = 0; i < id.getSubIDCount(); ++i) result.push_back(id.getSubID(i));
    return result;
}

struct ParseCase {
    wchar_t const* text;  // may be null
    // Must hold at least one entry, because the parse test reads subIDs[0] as the expected primary
    // sub-id.
    std::vector<std::wstring> subIDs;
    // True when the text begins with x or X directly followed by a hyphen. That first hyphen then
    // belongs to the first sub-id instead of cutting.
    bool xid;
};

// Every hyphen cuts, so a text with n hyphens gives n + 1 sub-ids, or n when the x- prefix absorbs
// the first one. "x--a" has two hyphens: the first stays in "x-", the second cuts, leaving "x-"
// and "a". Empty pieces are kept, so "-" yields two empty sub-ids. An x further along, as in
// "de-x-abc", is an ordinary sub-id.
ParseCase const parseCases[] = {
    {L"en-us", {L"en", L"us"}, false},
    {L"x-abc-de", {L"x-abc", L"de"}, true},
    {L"X-abc", {L"X-abc"}, true},
    {L"de-x-abc", {L"de", L"x", L"abc"}, false},
    {L"de-", {L"de", L""}, false},
    {L"", {L""}, false},
    {nullptr, {L""}, false},
    {L"x-custom", {L"x-custom"}, true},
    {L"X-custom-at", {L"X-custom", L"at"}, true},
    {L"de-x-custom", {L"de", L"x", L"custom"}, false},
    {L"x-", {L"x-"}, true},
    {L"x--a", {L"x-", L"a"}, true},
    {L"x", {L"x"}, false},
    {L"xx-de", {L"xx", L"de"}, false},
    {L"-", {L"", L""}, false},
    {L"a--b", {L"a", L"", L"b"}, false},
    {L"-x-a", {L"", L"x", L"a"}, false},
    {L"en_US.UTF-8", {L"en_US.UTF", L"8"}, false},
    {L"  De -AT ", {L"  De ", L"AT "}, false},
    {L"\u00e9-\u4e2d\U0001F600", {L"\u00e9", L"\u4e2d\U0001F600"}, false},
};

} // namespace

TEST(LanguageIDParse, CutsAtHyphensAndKeepsTheText) {
    for (ParseCase const& c : parseCases) {
        // Building a std::wstring from a null pointer is undefined, so the null row needs its own
        // label.
        SCOPED_TRACE(c.text ? testing::PrintToString(std::wstring(c.text)) : "null");
        CLanguageID const id(c.text);
        EXPECT_EQ(c.subIDs, subIDsOf(id));
        EXPECT_EQ(static_cast<int>(c.subIDs.size()), id.getSubIDCount());
        EXPECT_EQ(c.subIDs[0], id.getPrimarySubID());
        std::wstring const text = c.text ? c.text : L"";
        EXPECT_EQ(text, id.getFullID());
        // Emptiness depends on the whole text, not on the sub-ids: "-" has only empty sub-ids, yet
        // is not empty.
        EXPECT_EQ(text.empty(), id.isEmpty());
        EXPECT_EQ(c.xid, id.isXID());

        // Assignment from text parses the same way and replaces the old content.
        CLanguageID assigned(L"zz-yy-xx-ww");
        // The old value has four sub-ids, more than any row expects, so leftovers would show up as
        // extra entries.
        assigned = c.text;
        EXPECT_EQ(c.subIDs, subIDsOf(assigned));
        EXPECT_EQ(text, assigned.getFullID());
    }
}

TEST(LanguageIDParse, SubIDOutsideTheCountIsEmpty) {
    CLanguageID const id(L"de-at");
    // EXPECT_STREQ treats null and L"" as different, so an index out of range has to return a real
    // empty string.
    EXPECT_STREQ(L"", id.getSubID(2));
    EXPECT_STREQ(L"", id.getSubID(-1));
}

TEST(LanguageIDCopy, CopiesAreDeepAndIndependent) {
    CLanguageID* original = new CLanguageID(L"De-at-x");
    CLanguageID copy(*original);
    CLanguageID assigned(L"fr");
    assigned = *original;
    for (CLanguageID const* id : {&copy, &assigned}) {
        // EXPECT_NE on these pointers compares addresses, not characters, which shows that each
        // copy has its own buffers.
        EXPECT_NE(original->getFullID(), id->getFullID());
        EXPECT_NE(original->getSubID(1), id->getSubID(1));
    }
    *original = L"it";
    delete original;
    for (CLanguageID const* id : {&copy, &assigned}) {
        EXPECT_STREQ(L"De-at-x", id->getFullID());
        EXPECT_EQ((std::vector<std::wstring>{L"De", L"at", L"x"}), subIDsOf(*id));
    }
}

TEST(LanguageIDCopy, AssigningItselfOrItsOwnTextKeepsOrReplaces) {
    CLanguageID id(L"en-GB-oxendict");
    CLanguageID& self = id;
    id = self;
    EXPECT_STREQ(L"en-GB-oxendict", id.getFullID());
    EXPECT_EQ(3, id.getSubIDCount());

    // The argument points into the text being replaced, so assignment must finish reading it
    // before releasing or overwriting that storage.
    id = id.getFullID();
    EXPECT_STREQ(L"en-GB-oxendict", id.getFullID());
    EXPECT_EQ((std::vector<std::wstring>{L"en", L"GB", L"oxendict"}), subIDsOf(id));

    // A text that lives in one of the id's own sub-ids.
    id = id.getSubID(1);
    EXPECT_STREQ(L"GB", id.getFullID());
    EXPECT_EQ(std::vector<std::wstring>{L"GB"}, subIDsOf(id));
}

TEST(LanguageIDCopy, ClearedIdIsSafeToUseCopyAndReuse) {
    CLanguageID id(L"de-at");
    id.clear();
    EXPECT_EQ(0, id.getSubIDCount());
    EXPECT_STREQ(L"", id.getFullID());
    EXPECT_STREQ(L"", id.getPrimarySubID());
    EXPECT_TRUE(id.isEmpty());
    EXPECT_FALSE(id.isXID());
    // With no sub-ids there is nothing to compare, so the count is 0 and even mode 1, which needs
    // just one common sub-id, fails.
    EXPECT_EQ(0, id.getMatchingSubIDCount(CLanguageID(L"de")));
    EXPECT_FALSE(id.matches(CLanguageID(L"de"), 1));

    CLanguageID const copy(id);
    EXPECT_EQ(0, copy.getSubIDCount());
    EXPECT_FALSE(copy == id);  // equality needs at least one sub-id
    EXPECT_TRUE(copy != id);

    id.clear();  // twice
    id = L"it-ch";
    EXPECT_EQ((std::vector<std::wstring>{L"it", L"ch"}), subIDsOf(id));
}

namespace {

struct EqualityCase {
    wchar_t const* a;
    // May be null, which parses like empty text; a may not, since the test builds a std::wstring
    // from it.
    wchar_t const* b;
    bool equal;
};

EqualityCase const equalityCases[] = {
    {L"EN-us", L"en-US", true},
    {L"de", L"de", true},
    {L"de", L"de-at", false},
    {L"de-", L"de", false},
    {L"de-", L"DE-", true},
    {L"", nullptr, true},
    {L"x-ABC", L"X-abc", true},
    {L"x-abc", L"x", false},
    {L"de-at", L"de-ch", false},
    {L"de_at", L"de-at", false},
    {L"de-AT-1996", L"DE-at-1996", true},
};

} // namespace

TEST(LanguageIDCompare, EqualityIgnoresAsciiCaseAndKeepsFullIds) {
    for (EqualityCase const& c : equalityCases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.a)));
        CLanguageID const a(c.a), b(c.b);
        EXPECT_EQ(c.equal, a == b);
        EXPECT_EQ(c.equal, b == a);
        EXPECT_EQ(!c.equal, a != b);
        // Comparing without regard to case must leave the stored spelling untouched.
        EXPECT_STREQ(c.a, a.getFullID());
        EXPECT_STREQ(c.b ? c.b : L"", b.getFullID());
    }
}

namespace {

struct MatchCase {
    wchar_t const* self;
    wchar_t const* other;
    // The same in both directions, unlike the modes, which depend on which id is self.
    int matchingCount;
    // Results in modes 0, 1, 2, 3, 4, 5, 6.
    bool modes[7];
};

// Mode 1 needs one common sub-id, mode 2 needs all of other's, mode 4 all of self's, and mode 6
// both. For "de" against "de-at" the count is 1: that covers self's single sub-id but not other's
// two, so modes 1 and 4 hold while 2 and 6 fail. Swapping the ids makes mode 2 hold and mode 4
// fail. Empty sub-ids match each other, which gives "-at" and "-ch" a count of 1.
MatchCase const matchCases[] = {
    {L"de", L"de-at", 1, {false, true, false, false, true, false, false}},
    {L"de-at", L"de", 1, {true, true, true, true, false, true, false}},
    {L"fr", L"de", 0, {false, false, false, false, false, false, false}},
    {L"de-AT", L"DE-at", 2, {true, true, true, true, true, true, true}},
    {L"de-at", L"de-ch", 1, {false, true, false, false, false, false, false}},
    {L"de-at-x", L"de-at-y", 2, {false, true, false, false, false, false, false}},
    {L"", L"de", 0, {false, false, false, false, false, false, false}},
    {L"", L"", 1, {true, true, true, true, true, true, true}},
    {L"-at", L"-ch", 1, {false, true, false, false, false, false, false}},
};

} // namespace

TEST(LanguageIDCompare, MatchingSubIDCountAndModes) {
    for (MatchCase const& c : matchCases) {
        CLanguageID const self(c.self), other(c.other);
        EXPECT_EQ(c.matchingCount, self.getMatchingSubIDCount(other)) << testing::PrintToString(std::wstring(c.self));
        EXPECT_EQ(c.matchingCount, other.getMatchingSubIDCount(self));
        for (int mode = 0; mode <= 6; ++mode) {
            EXPECT_EQ(c.modes[mode], self.matches(other, mode))
                << testing::PrintToString(std::wstring(c.self)) << " against "
                << testing::PrintToString(std::wstring(c.other)) << " in mode " << mode;
        }
        // Modes other than 1, 4 and 6 behave as mode 2.
        EXPECT_EQ(c.modes[2], self.matches(other, 7));
        EXPECT_EQ(c.modes[2], self.matches(other, -1));
    }
}
