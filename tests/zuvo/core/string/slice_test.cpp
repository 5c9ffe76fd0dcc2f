// Slices, tokens and trimming.
#include <functional>
#include <typeinfo>

#include <gtest/gtest.h>

#include "support.h"

using namespace zuvo;
using stringtest::Chars;
using stringtest::charsOf;
using stringtest::encodingName;
using stringtest::inEveryClass;
using stringtest::u8;
using stringtest::utf8Of;

namespace {

typedef std::vector<std::string> Texts;

// ---------------------------------------------------------------- slices

TEST(StringSlice, CutsCharactersBetweenIndexes) {
    struct Case {
        char const* text;
        // The range is half open and counted in characters: 2 to 4 of "abcdef" takes characters 2
        // and 3. -1 means the end, for the start as well as for the end, while other negative
        // indexes are clamped to 0.
        int start;
        int end;
        char const* expected;
    } cases[] = {
        {"abcdef", 2, 4, "cd"},
        {"abcdef", 2, -1, "cdef"},
        {"abcdef", 3, 3, ""},
        {"abcdef", 0, -1, "abcdef"},
        {"abcdef", 6, -1, ""},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z", 1, 3, "\xE2\x82\xAC\xF0\x9F\x98\x80"},
        // Indexes that do not belong to the string are clamped to it.
        {"abcdef", 4, 2, ""},           // a start after the end gives an empty slice
        {"abcdef", 2, 99, "cdef"},
        {"abcdef", 99, 100, ""},
        {"abcdef", -1, 3, ""},          // a start at the end
        {"abcdef", -5, 2, "ab"},
        {"abcdef", 1, -5, ""},
    };
    for (auto const& t : cases) {
        for (String const& s : inEveryClass(t.text)) {
            SCOPED_TRACE(std::string("'") + t.text + "' " + std::to_string(t.start) + ".." +
                         std::to_string(t.end) + ", " + encodingName(*s));
            String slice = s->slice(t.start, t.end);
            EXPECT_EQ(t.expected, utf8Of(slice));
            // Lengths count characters, not bytes: the slice of U+20AC and U+1F600 has length 2 in
            // every encoding, though its UTF-8 form takes seven bytes.
            EXPECT_EQ(static_cast<int>(charsOf(*u8(t.expected)).size()), slice->getLength());
            EXPECT_EQ(s->getEncodingID(), slice->getEncodingID());
            // Holds even for the slice 0 to -1 of a terminated string: a slice does not claim the
            // byte behind its end, which belongs to the parent.
            EXPECT_FALSE(slice->isZeroTerminated());
            // An empty slice is an empty string, not the null string.
            EXPECT_FALSE(slice->isNull());
            // typeid of the dereferenced object gives its dynamic type, so this checks the class
            // that was really created.
            EXPECT_EQ(typeid(CStringSlice), typeid(*slice));
            // Together with the next check this shows that nothing was copied, as the bytes of the
            // slice lie inside those of the parent. An empty slice must point into the parent too.
            EXPECT_GE(slice->getData(), s->getData());
            EXPECT_LE(slice->getData() + slice->getDataBytes(), s->getData() + s->getDataBytes());
            // The position form gives the same.
            String byPos = s->slice(s->indexToPos(t.start), s->indexToPos(t.end));
            // Indexes such as 99 and -5 went through indexToPos first, so the position overload
            // has to cope with the same out-of-range values.
            EXPECT_EQ(t.expected, utf8Of(byPos));
        }
    }
}

TEST(StringSlice, SharesTheParentsBytesAndKeepsItAlive) {
    // In UTF-16 each of these four characters takes two bytes, so character 1 starts at byte 2 and
    // character 2 at byte 4.
    String parent = toUTF16Z(u8("abc\xE2\x82\xAC"));
    String whole = parent->slice(0, -1);
    // Even the full range makes a new object, which shares the bytes of the parent.
    EXPECT_NE(parent.get(), whole.get());
    EXPECT_EQ(parent->getData(), whole->getData());
    EXPECT_TRUE(whole->equals(*parent, 0, -1));
    String tail = parent->slice(1, -1);
    EXPECT_EQ(parent->getData() + 2, tail->getData());
    // Cut from "bc" and U+20AC, so this is "c", four bytes into the parent's data.
    String tailOfTail = tail->slice(1, 2);
    unsigned char const* bytes = parent->getData();
    // With all other handles gone, only the reference chain behind tailOfTail keeps the bytes
    // alive. If a slice did not hold what it was cut from, the reads below would touch freed
    // memory.
    parent = String();
    whole = String();
    tail = String();
    EXPECT_EQ(bytes + 4, tailOfTail->getData());
    EXPECT_EQ(Chars({'c'}), charsOf(*tailOfTail));
}

TEST(StringSlice, NullStringSlicesAsEmpty) {
    // Slicing the null string gives an ordinary empty string, so callers need no null check on the
    // result.
    String slice = String(nil)->slice(0, -1);
    EXPECT_FALSE(slice->isNull());
    EXPECT_TRUE(slice->isEmpty());
}

// ---------------------------------------------------------------- tokens

// The tokens up to the null reference (at most 20); the position must be PosEnd
// after the last one and stay there.
Texts collect(std::function<PCT<IString>(IString__Pos&)> next) {
    Texts tokens;
    // The position is the only state of the tokenizer. Each call of next gets it by reference and
    // moves it past the token and its separator.
    IString__Pos pos = IString::PosStart;
    // The bound turns a tokenizer that fails to advance into a test failure instead of an endless
    // loop. The longest list expected below has four tokens.
    for (int i = 0; i < 20; ++i) {
        String token = next(pos);
        // Only the null reference ends the loop. An empty token is a real one: "a," gives "a" and
        // then "".
        if (token->isNull()) {
            EXPECT_EQ(IString::PosEnd, pos);
            // Asks once more after the end: a finished tokenizer must keep answering null and must
            // not start again.
            EXPECT_TRUE(String(next(pos))->isNull());
            EXPECT_EQ(IString::PosEnd, pos);
            return tokens;
        }
        EXPECT_FALSE(token->isZeroTerminated());
        tokens.push_back(utf8Of(token));
    }
    ADD_FAILURE() << "the tokenizer does not end";
    return tokens;
}

// Each match is taken at the leftmost place, so "a:::b" on "::" gives "a" and ":b". Two separators
// in a row give an empty token, and an empty text gives one empty token.
TEST(StringTokens, OneSeparatorInEveryForm) {
    struct Case {
        char const* text;
        char const* separator;
        bool noCase;
        Texts expected;
    } cases[] = {
        {"a,b,,c", ",", false, {"a", "b", "", "c"}},
        {"a,", ",", false, {"a", ""}},
        {",a", ",", false, {"", "a"}},
        {"", ",", false, {""}},
        {"abc", ",", false, {"abc"}},
        {"1x2X3", "X", true, {"1", "2", "3"}},
        {"1x2X3", "X", false, {"1x2", "3"}},
        {"a::b:c", "::", false, {"a", "b:c"}},
        {"a:::b", "::", false, {"a", ":b"}},
        {"\xC3\xA9\xE2\x82\xAC\xC3\xA9", "\xE2\x82\xAC", false, {"\xC3\xA9", "\xC3\xA9"}},
        {"x\xC3\xA9y\xC3\x89z", "\xC3\x89", true, {"x", "y", "z"}},
        {"a,b", "", false, {"a,b"}},     // an empty separator: the rest is one token
    };
    for (auto const& t : cases) {
        String separator = u8(t.separator);
        String wide = toWCharZ(separator);
        // Points into wide, which therefore has to live until the loop over the strings is done.
        wchar_t const* wideText = reinterpret_cast<wchar_t const*>(wide->getData());
        Chars separatorChars = charsOf(*separator);
        // A separator such as U+20AC does not fit a Latin-1 text, so that form is left out for it
        // below.
        bool latin1 = true;
        for (unsigned int c : separatorChars) latin1 = latin1 && c <= 0xFF;
        String latin1Separator = toLatin1Z(separator);
        char const* latin1Text = reinterpret_cast<char const*>(latin1Separator->getData());
        for (String const& s : inEveryClass(t.text)) {
            SCOPED_TRACE(std::string("'") + t.text + "' on '" + t.separator + "', " + encodingName(*s));
            // The outer lambda accepts any separator type and the inner one adapts the call to
            // what collect expects. Both capture by reference, which is fine because collect
            // finishes before they go out of scope.
            auto by = [&](auto const& sep) {
                return collect([&](IString__Pos& pos) {
                    return t.noCase ? s->nextSliceToNoCase(pos, sep) : s->nextSliceTo(pos, sep);
                });
            };
            EXPECT_EQ(t.expected, by(*separator)) << "string object";
            // The separator may have another encoding than the text, here UTF-16 against each
            // encoding of s. The temporary object lives until the whole expression has been
            // evaluated.
            EXPECT_EQ(t.expected, by(*toUTF16Z(separator))) << "UTF-16 object";
            EXPECT_EQ(t.expected, by(wideText)) << "wide text";
            if (latin1) {
                EXPECT_EQ(t.expected, by(latin1Text)) << "Latin-1 text";
            }
            // The character overload takes exactly one code point, so "::" and the empty separator
            // cannot be passed this way.
            if (separatorChars.size() == 1) {
                EXPECT_EQ(t.expected, by(separatorChars[0])) << "character";
            }
        }
    }
}

// U+20AC takes three bytes and "::" two, so the second token starts at character 3 and byte 5.
TEST(StringTokens, PositionMovesPastTheSeparator) {
    String text = u8("\xE2\x82\xAC::b");
    IString__Pos pos = IString::PosStart;
    EXPECT_EQ("\xE2\x82\xAC", utf8Of(text->nextSliceTo(pos, "::")));
    EXPECT_EQ(3, pos.charIndex);
    EXPECT_EQ(5, pos.byteOffset);
    EXPECT_EQ("b", utf8Of(text->nextSliceTo(pos, "::")));
    // The last token sets PosEnd at once, before any null token is returned. That is how a
    // finished text differs from "a,", where the position behind the separator still has an empty
    // token to come.
    EXPECT_EQ(IString::PosEnd, pos);
    // A position beyond the end: nothing more.
    IString__Pos beyond = {9, -1};
    // -1 is the byte offset that indexToPos gives for an index past the end, and index 9 lies
    // behind the four characters of this text.
    EXPECT_TRUE(String(text->nextSliceTo(beyond, ':'))->isNull());
    // The null string gives one empty token that is not null.
    IString__Pos start = IString::PosStart;
    String token = String(nil)->nextSliceTo(start, ',');
    EXPECT_FALSE(token->isNull());
    EXPECT_TRUE(token->isEmpty());
}

// Tokens with their member indexes, as "token/index", then "null/index".
template <class Pack> Texts collectAnyOf(IString const& s, Pack const& set, bool noCase) {
    Texts result;
    IString__Pos pos = IString::PosStart;
    for (int i = 0; i < 20; ++i) {
        // Set again for each token, so an index left from the previous call cannot pass for a new
        // one.
        int member = -2;
        String token =
            noCase ? s.nextSliceToAnyOfNoCase(pos, set, &member) : s.nextSliceToAnyOf(pos, set, &member);
        if (token->isNull()) {
            // The index is recorded with the null token too, which checks that the call after the
            // last token reports -1.
            result.push_back("null/" + std::to_string(member));
            EXPECT_EQ(IString::PosEnd, pos);
            return result;
        }
        result.push_back(utf8Of(token) + "/" + std::to_string(member));
    }
    ADD_FAILURE() << "the tokenizer does not end";
    return result;
}

TEST(StringTokens, AnyOfASetReportsTheMember) {
    for (String const& s : inEveryClass("a;b,c")) {
        SCOPED_TRACE(encodingName(*s));
        // ';' is member 1 of ",;" and ends "a", ',' is member 0 and ends "b". "c" runs to the end
        // of the text without a separator and gets -1.
        Texts expected = {"a/1", "b/0", "c/-1", "null/-1"};
        EXPECT_EQ(expected, collectAnyOf(*s, IString__TParams<char>(",;"), false));
        EXPECT_EQ(expected, collectAnyOf(*s, IString__TParams<wchar_t>(L",;"), false));
        unsigned int const units[] = {',', ';'};
        EXPECT_EQ(expected, collectAnyOf(*s, IString__TParams<unsigned int>(units, 2), false));
        char const* words[] = {",", ";", nullptr};
        EXPECT_EQ(expected, collectAnyOf(*s, IString__TPtrParams<char const*>(words), false));
    }
    struct Case {
        char const* text;
        // When several members match at one place, the one listed first wins and decides how much
        // is skipped: in "xaby", {"ab", "a"} leaves "y" but {"a", "ab"} leaves "by".
        std::vector<char const*> members;
        bool noCase;
        Texts expected;
    } cases[] = {
        {"xaby", {"ab", "a"}, false, {"x/0", "y/-1", "null/-1"}},
        {"xaby", {"a", "ab"}, false, {"x/0", "by/-1", "null/-1"}},
        {"1AND2and3", {"and"}, true, {"1/0", "2/0", "3/-1", "null/-1"}},
        {"1AND2and3", {"and"}, false, {"1AND2/0", "3/-1", "null/-1"}},
        {"a,b", {"", ","}, false, {"a,b/-1", "null/-1"}},   // an empty member: the rest is one token
        {"a,b", {",", ""}, false, {"a,b/-1", "null/-1"}},
        {"", {","}, false, {"/-1", "null/-1"}},
    };
    for (auto const& t : cases) {
        std::vector<wchar_t const*> wideMembers;
        std::vector<PC<IString> > objects;
        // Owns the wide texts that wideMembers points to; without it they would be freed at the
        // end of each pass.
        std::vector<String> keep;
        for (char const* m : t.members) {
            String wide = toWCharZ(u8(m));
            keep.push_back(wide);
            wideMembers.push_back(reinterpret_cast<wchar_t const*>(wide->getData()));
            objects.push_back(PC<IString>(u8(m).get()));
        }
        // The members vector has no null entry at its end, so the packs need this count. It also
        // keeps an empty string as a member of its own.
        int n = static_cast<int>(t.members.size());
        for (String const& s : inEveryClass(t.text)) {
            SCOPED_TRACE(std::string("'") + t.text + "', " + encodingName(*s));
            // Uses the literals directly as Latin-1, while the other two sets decode them as
            // UTF-8. Both readings agree only because the members are plain ASCII.
            IString__TPtrParams<char const*> latin1Set(t.members.data(), n);
            IString__TPtrParams<wchar_t const*> wideSet(wideMembers.data(), n);
            IString__TPtrParams<PC<IString> > objectSet(objects.data(), n);
            EXPECT_EQ(t.expected, collectAnyOf(*s, latin1Set, t.noCase));
            EXPECT_EQ(t.expected, collectAnyOf(*s, wideSet, t.noCase));
            EXPECT_EQ(t.expected, collectAnyOf(*s, objectSet, t.noCase));
        }
    }
}

// ---------------------------------------------------------------- trimming

enum Ends { Both, Left, Right };

TEST(StringTrim, OneCharacterAtTheEnds) {
    struct Case {
        char const* text;
        // The character to trim is a code point, whatever the encoding of the text: 0xC9 without
        // case removes both U+00C9 and U+00E9.
        unsigned int c;
        Ends ends;
        bool noCase;
        char const* expected;
    } cases[] = {
        {"  ab c  ", ' ', Both, false, "ab c"},
        {"  ab c  ", ' ', Left, false, "ab c  "},
        {"  ab c  ", ' ', Right, false, "  ab c"},
        {"AabaA", 'a', Both, true, "b"},
        {"AabaA", 'a', Both, false, "AabaA"},
        {"AabaA", 'a', Left, true, "baA"},
        {"AabaA", 'a', Right, true, "Aab"},
        {"\xC3\xA9\xC3\x89x\xC3\xA9", 0xC9, Both, true, "x"},
        {"\xE2\x82\xAC" "a\xE2\x82\xAC", 0x20AC, Both, false, "a"},
        {"abc", 'x', Both, false, "abc"},
    };
    for (auto const& t : cases) {
        for (String const& s : inEveryClass(t.text)) {
            SCOPED_TRACE(std::string("'") + t.text + "' " + std::to_string(t.ends) + ", " + encodingName(*s));
            String r;
            switch (t.ends) {
            // Only the run at the chosen end is removed. "AabaA" trimmed of 'a' with case stays
            // whole, because the ends are 'A', and the inner 'a's are not looked at.
            case Both: r = t.noCase ? s->cloneTrimNoCase(t.c) : s->cloneTrim(t.c); break;
            case Left: r = t.noCase ? s->cloneTrimLeftNoCase(t.c) : s->cloneTrimLeft(t.c); break;
            case Right: r = t.noCase ? s->cloneTrimRightNoCase(t.c) : s->cloneTrimRight(t.c); break;
            }
            EXPECT_EQ(t.expected, utf8Of(r));
            // Never the object itself: a slice of it.
            EXPECT_NE(s.get(), r.get());
            EXPECT_EQ(typeid(CStringSlice), typeid(*r));
            EXPECT_EQ(s->getEncodingID(), r->getEncodingID());
        }
    }
}

// The result here is not a slice of the source: whatever the encoding of the source, an empty trim
// result is a CString in Latin-1.
TEST(StringTrim, NothingLeftGivesANewEmptyLatin1String) {
    char const* texts[] = {"   ", ""};
    for (char const* text : texts) {
        for (String const& s : inEveryClass(text)) {
            SCOPED_TRACE(std::string("'") + text + "', " + encodingName(*s));
            // Covers both ends, the left, the right without case and a set, since each variant has
            // to end in the same kind of empty string.
            String results[] = {s->cloneTrim(' '), s->cloneTrimLeft(' '), s->cloneTrimRightNoCase(' '),
                                s->cloneTrimAnyOf(IString__TParams<char>(" \t"))};
            for (String const& r : results) {
                EXPECT_TRUE(r->isEmpty());
                EXPECT_EQ(CLatin1CharEncoding::ID, r->getEncodingID());
                // A caller that needs a terminator behind the empty text must ask for one, for
                // example with toZ.
                EXPECT_FALSE(r->isZeroTerminated());
                EXPECT_FALSE(r->isNull());
                EXPECT_EQ(typeid(CString), typeid(*r));
                EXPECT_NE(s.get(), r.get());
            }
        }
    }
    String trimmed = String(nil)->cloneTrim(' ');
    EXPECT_FALSE(trimmed->isNull());
    EXPECT_TRUE(trimmed->isEmpty());
}

TEST(StringTrim, AnySetAtTheEnds) {
    for (String const& s : inEveryClass("\t x \n")) {
        SCOPED_TRACE(encodingName(*s));
        IString__TParams<char> blanks("\t \r\n");
        EXPECT_EQ("x", utf8Of(s->cloneTrimAnyOf(blanks)));
        // The trim counted the items and stored the result in the pack, and the two calls below
        // reuse it.
        EXPECT_EQ(4, blanks.itemCount);
        EXPECT_EQ("x \n", utf8Of(s->cloneTrimAnyOfLeft(blanks)));
        EXPECT_EQ("\t x", utf8Of(s->cloneTrimAnyOfRight(blanks)));
        unsigned int const units[] = {'\t', ' ', '\n'};
        EXPECT_EQ("x", utf8Of(s->cloneTrimAnyOf(IString__TParams<unsigned int>(units, 3))));
        // With a count of 2 only tab and blank are members. The '\n' at the end is not one, so
        // trimming from the right stops at once and the blank before it stays.
        EXPECT_EQ("x \n", utf8Of(s->cloneTrimAnyOf(IString__TParams<unsigned int>(units, 2))));
    }
    for (String const& s : inEveryClass("XyaxYAX")) {
        SCOPED_TRACE(encodingName(*s));
        IString__TParams<wchar_t> xy(L"xy");
        // Neither end is a lower-case 'x' or 'y', so nothing is removed, although 'y' and 'x'
        // occur inside.
        EXPECT_EQ("XyaxYAX", utf8Of(s->cloneTrimAnyOf(xy)));
        // From the left 'X' and 'y' go and 'a' stops the run; from the right 'X' goes and 'A'
        // stops it. The "xY" in the middle stays.
        EXPECT_EQ("axYA", utf8Of(s->cloneTrimAnyOfNoCase(xy)));
        EXPECT_EQ("axYAX", utf8Of(s->cloneTrimAnyOfLeftNoCase(xy)));
        EXPECT_EQ("XyaxYA", utf8Of(s->cloneTrimAnyOfRightNoCase(xy)));
    }
}

} // namespace
