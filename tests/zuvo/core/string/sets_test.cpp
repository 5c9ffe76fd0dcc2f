// Searching for and counting any member of a set of characters or strings.
#include <memory>

#include <gtest/gtest.h>

#include "support.h"

using namespace zuvo;
using stringtest::Chars;
using stringtest::charsOf;
using stringtest::encodingName;
using stringtest::Find;
using stringtest::FindNoCase;
using stringtest::inEveryClass;
using stringtest::Op;
using stringtest::Reverse;
using stringtest::ReverseNoCase;
using stringtest::u8;

namespace {

// One set given as every pack type: the character sets only when every member is
// one character (the Latin-1 one only when all fit), the string sets always.
struct Sets {
    // An empty member list leaves both flags true, so the empty set is asked through every pack
    // type with a count of 0.
    bool oneCharMembers = true;
    bool latin1 = true;
    std::string bytes;
    std::vector<wchar_t> wide;
    std::vector<unsigned int> units;
    std::vector<PC<IString> > objects;
    // Keeps the converted strings alive. latin1Texts and wideTexts hold bare pointers into these
    // strings' data, so the pointers are good only as long as this vector holds the references.
    std::vector<String> keep;
    std::vector<char const*> latin1Texts;
    std::vector<wchar_t const*> wideTexts;

    // Members are UTF-8 literals, added in order with duplicates kept, so an index into objects,
    // wideTexts or latin1Texts is the member index a search must report.
    explicit Sets(std::initializer_list<char const*> members) {
        for (char const* m : members) {
            String object = u8(m);
            Chars chars = charsOf(*object);
            // One character above 0xFF clears the flag for the whole set: U+00E9 keeps it, U+20AC
            // clears it.
            for (unsigned int c : chars) latin1 = latin1 && c <= 0xFF;
            if (chars.size() == 1) {
                // The cast cuts off values above 0xFF, so bytes is only meaningful while latin1 is
                // true.
                bytes.push_back(static_cast<char>(chars[0]));
                wide.push_back(static_cast<wchar_t>(chars[0]));
                units.push_back(chars[0]);
            } else {
                // From here on bytes, wide and units are shorter than objects. The set {"a", "ab"}
                // has one unit but a count() of 2, so passing count() with those arrays would read
                // past their end.
                oneCharMembers = false;
            }
            objects.push_back(PC<IString>(object.get()));
            // The packs take plain pointers without lengths, so each member needs a
            // zero-terminated form.
            String wideText = toWCharZ(object);
            keep.push_back(wideText);
            wideTexts.push_back(reinterpret_cast<wchar_t const*>(wideText->getData()));
            String latin1Text = toLatin1Z(object);
            keep.push_back(latin1Text);
            latin1Texts.push_back(reinterpret_cast<char const*>(latin1Text->getData()));
        }
    }
    // Taken from objects because that vector gets one entry for each member, whatever its length.
    int count() const { return static_cast<int>(objects.size()); }
};

// What one pack type answers: index (int start), position (position start) and
// the member indexes of both.
struct Answer {
    // Printed with a failed expectation to tell which pack type gave the wrong answer.
    char const* kind;
    int index;
    int indexMember;
    IString__Pos pos;
    int posMember;
};

// Runs the same search twice, once from an index and once from a position, so that the caller can
// hold both results against one expected value.
template <class Pack>
Answer ask(char const* kind, IString const& s, Op op, Pack const& pack, int start) {
    // -2 is neither a member index nor the -1 of a failed search, so a search that does not write
    // the member index shows up as a mismatch.
    Answer a = {kind, 0, -2, IString::PosNone, -2};
    // A start of -1 becomes PosEnd, and a start past the end becomes a position with byte offset
    // -1, so the position overloads meet the out-of-range starts too.
    IString__Pos from = s.indexToPos(start);
    switch (op) {
    case Find:
        a.index = s.findAnyOf(pack, start, &a.indexMember);
        a.pos = s.findAnyOf(pack, from, &a.posMember);
        break;
    case FindNoCase:
        a.index = s.findAnyOfNoCase(pack, start, &a.indexMember);
        a.pos = s.findAnyOfNoCase(pack, from, &a.posMember);
        break;
    case Reverse:
        a.index = s.reverseFindAnyOf(pack, start, &a.indexMember);
        a.pos = s.reverseFindAnyOf(pack, from, &a.posMember);
        break;
    case ReverseNoCase:
        a.index = s.reverseFindAnyOfNoCase(pack, start, &a.indexMember);
        a.pos = s.reverseFindAnyOfNoCase(pack, from, &a.posMember);
        break;
    }
    return a;
}

// Gives two to six answers. {"=", ";"} is asked in all six forms, a set of U+20AC and "t" in four
// because it does not fit Latin-1, and {"a", "ab"} in three because it has a longer member.
std::vector<Answer> askAll(IString const& s, Op op, Sets const& sets, int start) {
    std::vector<Answer> answers;
    int n = sets.count();
    // The packs only point into the vectors of sets, and the explicit n means that no end marker
    // has to follow the items.
    answers.push_back(ask("PC<IString> set", s, op, IString__TPtrParams<PC<IString> >(sets.objects.data(), n),
                          start));
    answers.push_back(ask("wide set", s, op, IString__TPtrParams<wchar_t const*>(sets.wideTexts.data(), n),
                          start));
    if (sets.latin1)
        answers.push_back(ask("Latin-1 set", s, op,
                              IString__TPtrParams<char const*>(sets.latin1Texts.data(), n), start));
    // Only under this condition do the character arrays have n items.
    if (sets.oneCharMembers) {
        answers.push_back(ask("wchar_t chars", s, op, IString__TParams<wchar_t>(sets.wide.data(), n), start));
        answers.push_back(
            ask("unsigned chars", s, op, IString__TParams<unsigned int>(sets.units.data(), n), start));
        if (sets.latin1)
            answers.push_back(ask("char chars", s, op, IString__TParams<char>(sets.bytes.data(), n), start));
    }
    return answers;
}

TEST(StringSets, FindAnyMemberWithEveryPackType) {
    struct Case {
        char const* text;
        Op op;
        Sets set;
        // Character index at which the search begins; -1 stands for the end of the text. It limits
        // where a match begins, not where it ends: backwards from 1 in "abc", the member "abc" is
        // still found at 0.
        int start;
        int index;
        // Index of the member that matched, or -1. Of equal members the first is reported, so
        // {"x", "b", "b"} gives 1 for "b".
        int member;
    } cases[] = {
        {"key=value;x", Find, Sets{"=", ";"}, 0, 3, 0},
        {"key=value;x", Find, Sets{"=", ";"}, 4, 9, 1},
        {"key=value;x", Reverse, Sets{"=", ";"}, -1, 9, 1},
        {"key=value;x", Reverse, Sets{"=", ";"}, 8, 3, 0},
        {"key=value;x", Reverse, Sets{"=", ";"}, 2, -1, -1},
        {"key=value;x", Find, Sets{"=", ";"}, 10, -1, -1},
        {"key=value;x", Find, Sets{"=", ";"}, 11, -1, -1},
        {"key=value;x", Find, Sets{"=", ";"}, 99, -1, -1},
        {"key=value;x", Reverse, Sets{"=", ";"}, 99, 9, 1},
        {"ab", Find, Sets{"x", "b", "b"}, 0, 1, 1},       // the first occurrence of a member
        {"axb", FindNoCase, Sets{"X", "Y"}, 0, 1, 0},
        {"axb", Find, Sets{"X", "Y"}, 0, -1, -1},
        {"AxBx", ReverseNoCase, Sets{"a", "b"}, -1, 2, 1},
        {"\xC3\xA9t\xE2\x82\xAC", Find, Sets{"\xE2\x82\xAC", "t"}, 0, 1, 1},
        {"\xC3\xA9t\xE2\x82\xAC", ReverseNoCase, Sets{"\xC3\x89", "q"}, -1, 0, 0},
        {"abc", Find, Sets{}, 0, -1, -1},                  // the empty set finds nothing
        {"", Find, Sets{"a"}, 0, -1, -1},
        {"", Reverse, Sets{"a"}, -1, -1, -1},
        // Sets of strings: the earliest place wins, then the member that comes first.
        {"ab", Find, Sets{"a", "ab"}, 0, 0, 0},
        {"ab", Find, Sets{"ab", "a"}, 0, 0, 0},
        {"xaby", Find, Sets{"b", "ab"}, 0, 1, 1},
        {"abc", Reverse, Sets{"abc", "c"}, -1, 2, 1},
        {"abc", Reverse, Sets{"c", "abc"}, 1, 0, 1},
        {"abcabc", ReverseNoCase, Sets{"BC", "CA"}, -1, 4, 0},
        {"abcabc", Reverse, Sets{"BC", "CA"}, -1, -1, -1},
        // An empty member is found at the start itself, after members that match there.
        {"abc", Find, Sets{"x", ""}, 1, 1, 1},
        {"abc", Find, Sets{"b", ""}, 1, 1, 0},
        {"abc", Find, Sets{"c", ""}, 1, 1, 1},
    };
    for (auto const& t : cases) {
        for (String const& s : inEveryClass(t.text)) {
            SCOPED_TRACE(std::string("'") + t.text + "' from " + std::to_string(t.start) + " op " +
                         std::to_string(t.op) + ", " + encodingName(*s));
            // -1 needs its own branch, because indexToPos(-1) is PosEnd while a failed search
            // answers PosNone.
            IString__Pos want = t.index == -1 ? IString::PosNone : s->indexToPos(t.index);
            for (Answer const& a : askAll(*s, t.op, t.set, t.start)) {
                EXPECT_EQ(t.index, a.index) << a.kind;
                EXPECT_EQ(t.member, a.indexMember) << a.kind;
                EXPECT_EQ(want, a.pos) << a.kind;
                EXPECT_EQ(t.member, a.posMember) << a.kind;
            }
        }
    }
}

// Forwards, an empty member matches at the start of the search, but PosEnd as the start gives no
// match at all. Backwards from the end it matches at index 3, the length of "abc".
TEST(StringSets, EmptyMemberFromTheEndFindsNothing) {
    Sets set{"x", ""};
    String text("abc");
    int member = -2;
    EXPECT_EQ(IString::PosNone,
              text->findAnyOf(IString__TPtrParams<char const*>(set.latin1Texts.data(), 2), String::PosEnd,
                              &member));
    EXPECT_EQ(-1, member);
    // Backwards from the end it is found at the end.
    EXPECT_EQ(3, text->reverseFindAnyOf(IString__TPtrParams<char const*>(set.latin1Texts.data(), 2), -1,
                                        &member));
    EXPECT_EQ(1, member);
}

TEST(StringSets, CountMinusOneIsCountedAndStoredBack) {
    // The indexes used below are ':' at 4, 'p' at 12, '?' at 13, 'q' at 14, '#' at 15 and 'f' at
    // 16.
    String uri = u8("http://host/p?q#f");
    IString__TParams<wchar_t> delimiters(L":/?#");
    // Without a count the pack holds -1, meaning that the items still have to be counted up to
    // their zero terminator.
    EXPECT_EQ(-1, delimiters.itemCount);
    int member = -2;
    EXPECT_EQ(4, uri->findAnyOf(delimiters, 0, &member));
    EXPECT_EQ(0, member);
    // The first search wrote the count into the pack, although the set is only an argument to it.
    // The searches below run with the stored 4.
    EXPECT_EQ(4, delimiters.itemCount);
    EXPECT_EQ(4, uri->findAnyOf(delimiters, 0, &member));
    // 'p' at 12 is no delimiter, so the search moves on to '?', which is item 2 of ":/?#".
    EXPECT_EQ(13, uri->findAnyOf(delimiters, 12, &member));
    EXPECT_EQ(2, member);

    IString__TParams<char> blanks("\r\n \t");
    EXPECT_EQ(1, String("x y")->countAnyOf(blanks));
    EXPECT_EQ(4, blanks.itemCount);

    // A null item array acts as an empty set, and a null member pointer is accepted when the
    // caller does not want the index.
    IString__TParams<unsigned int> none(nullptr);
    EXPECT_EQ(-1, uri->findAnyOf(none, 0, nullptr));
    EXPECT_EQ(0, uri->countAnyOf(none));

    // The null pointer ends the list, so "x" is not a member and the stored count is 2.
    char const* words[] = {"p", "q", nullptr, "x"};
    IString__TPtrParams<char const*> wordSet(words);
    // Backwards, "q" at 14 comes before "p" at 12, which makes it member 1.
    EXPECT_EQ(14, uri->reverseFindAnyOf(wordSet, -1, &member));
    EXPECT_EQ(1, member);
    EXPECT_EQ(2, wordSet.itemCount);

    // The PC entry holds its own reference to the "f" object, whose temporary String is gone after
    // this statement. The null reference ends the set.
    PC<IString> objects[] = {PC<IString>(String("f").get()), PC<IString>()};
    IString__TPtrParams<PC<IString> > objectSet(objects);
    EXPECT_EQ(16, uri->findAnyOf(objectSet, 0, nullptr));
    EXPECT_EQ(1, objectSet.itemCount);

    // An empty first entry ends the set at once.
    wchar_t const* noWords[] = {nullptr, L"x"};
    IString__TPtrParams<wchar_t const*> emptySet(noWords);
    // member still holds 1 from the word search, so the -1 below proves that a failed search
    // writes it too.
    EXPECT_EQ(-1, uri->findAnyOf(emptySet, 0, &member));
    EXPECT_EQ(-1, member);
    EXPECT_EQ(0, uri->countAnyOf(emptySet));
}

TEST(StringSets, ExplicitCountTakesZeroItems) {
    // The length of 3 is passed explicitly, which makes the zero in the middle a character of the
    // text and not its end.
    unsigned int const units[] = {'a', 0, 'b'};
    String text = toUTF32StringObject(units, 3);
    ASSERT_EQ(3, text->getLength());
    wchar_t const items[] = {L'x', 0};
    int member = -2;
    // With a count of 2 the zero is item 1 of the set and matches the zero character at index 1.
    EXPECT_EQ(1, text->findAnyOf(IString__TParams<wchar_t>(items, 2), 0, &member));
    EXPECT_EQ(1, member);
    char const bytes[] = {'x', 0};
    EXPECT_EQ(1, text->reverseFindAnyOf(IString__TParams<char>(bytes, 2), -1, &member));
    EXPECT_EQ(1, member);
    // With -1 the zero item ends the set.
    EXPECT_EQ(-1, text->findAnyOf(IString__TParams<wchar_t>(items), 0, &member));
}

// The scan runs left to right. At each place the first matching member counts once and the scan
// jumps behind the match: "aaa" with {"aa", "a"} takes "aa" at 0 and "a" at 2, which makes 2, and
// "abab" with {"ab", "ba"} gives 2, not 3, since matches do not overlap.
TEST(StringSets, CountAnyOf) {
    struct Case {
        char const* text;
        Sets set;
        bool noCase;
        int expected;
    } cases[] = {
        {"aaa", Sets{"aa", "a"}, false, 2},
        {"abcab", Sets{"a", "b"}, false, 4},
        {"AaA", Sets{"a"}, true, 3},
        {"AaA", Sets{"a"}, false, 1},
        {"abcab", Sets{}, false, 0},
        {"", Sets{"a"}, false, 0},
        {"abab", Sets{"ab", "ba"}, false, 2},
        {"\xC3\xA9\xC3\x89", Sets{"\xC3\xA9"}, true, 2},
        // An empty member counts nothing and the scan moves on one character.
        {"aa", Sets{"", "a"}, false, 0},
        {"xa", Sets{"a", ""}, false, 1},
        {"aab", Sets{"b", "a", ""}, false, 3},
    };
    for (auto const& t : cases) {
        for (String const& s : inEveryClass(t.text)) {
            SCOPED_TRACE(std::string("'") + t.text + "', " + encodingName(*s));
            int n = t.set.count();
            // A generic lambda, so one choice between the two methods serves every pack type.
            auto count = [&](auto const& pack) {
                return t.noCase ? s->countAnyOfNoCase(pack) : s->countAnyOf(pack);
            };
            EXPECT_EQ(t.expected, count(IString__TPtrParams<PC<IString> >(t.set.objects.data(), n)));
            EXPECT_EQ(t.expected, count(IString__TPtrParams<wchar_t const*>(t.set.wideTexts.data(), n)));
            // The latin1 flag is not consulted in this test, so the members in the table above
            // have to stay within 0xFF.
            EXPECT_EQ(t.expected, count(IString__TPtrParams<char const*>(t.set.latin1Texts.data(), n)));
            if (t.set.oneCharMembers) {
                EXPECT_EQ(t.expected, count(IString__TParams<wchar_t>(t.set.wide.data(), n)));
                EXPECT_EQ(t.expected, count(IString__TParams<unsigned int>(t.set.units.data(), n)));
                EXPECT_EQ(t.expected, count(IString__TParams<char>(t.set.bytes.data(), n)));
            }
        }
    }
}

// The UTF-8 text serves as the reference. A code page string cannot step back, yet its reverse
// searches must give the same index and member for every start.
TEST(StringSets, CodePageGivesTheReverseResultsOfUTF8) {
    String text = u8("\xC3\xA9\xE2\x82\xAC" "a;\xC3\xA9" "b");
    String cp = toCPZ(text);
    ASSERT_FALSE(cp->canFindPrevChar());
    // With case the 'B' matches nothing here; without case it matches the 'b' at index 5.
    IString__TParams<wchar_t> set(L"\u20ac;B");
    // Plain char members are read as Latin-1, so "\xE9" is the one character U+00E9, although the
    // text itself is built from UTF-8.
    char const* words[] = {"a;", "\xE9", nullptr};
    IString__TPtrParams<char const*> wordSet(words);
    // The text has six characters, so the loop covers the end marker -1, every character, the end
    // index 6 and one index beyond it.
    for (int start = -1; start <= 7; ++start) {
        int m1 = -2;
        int m2 = -2;
        EXPECT_EQ(text->reverseFindAnyOf(set, start, &m1), cp->reverseFindAnyOf(set, start, &m2)) << start;
        EXPECT_EQ(m1, m2) << start;
        EXPECT_EQ(text->reverseFindAnyOfNoCase(set, start, &m1), cp->reverseFindAnyOfNoCase(set, start, &m2))
            << start;
        EXPECT_EQ(m1, m2) << start;
        EXPECT_EQ(text->reverseFindAnyOf(wordSet, start, &m1), cp->reverseFindAnyOf(wordSet, start, &m2))
            << start;
        EXPECT_EQ(m1, m2) << start;
    }
    int member = -2;
    EXPECT_EQ(5, cp->reverseFindAnyOfNoCase(set, -1, &member));
    EXPECT_EQ(2, member);
}

} // namespace
