// Indexes and positions that do not belong to a string: every operation stays
// inside the string's data (the sanitizers watch the reads) and answers with
// results that lie within the string.
#include <map>

#include <gtest/gtest.h>

#include "support.h"

using namespace zuvo;
using stringtest::encodingName;
using stringtest::inEveryClass;
using stringtest::u8;

namespace {

// Every combination of odd indexes and byte offsets, and the int indexes.
std::vector<IString__Pos> oddPositions(IString const& s) {
    int n = s.getLength();
    int bytes = s.getDataBytes();
    std::vector<IString__Pos> result;
    // The nine indexes and ten offsets make 90 pairs, including ones whose halves disagree. In the
    // 12-byte UTF-8 form of the test text, index 1 with offset 2 points into the middle of the
    // two-byte é that starts at byte 1.
    for (int index : {-9, -2, -1, 0, 1, n - 1, n, n + 1, n + 7}) {
        for (int offset : {-5, -1, 0, 1, 2, 3, bytes - 1, bytes, bytes + 1, bytes + 9}) {
            result.push_back(IString__Pos{index, offset});
        }
    }
    return result;
}

// PosNone passes as "not found". The upper bounds are inclusive because the position after the
// last character is legal. Index and offset are checked separately, not against each other.
void expectWithin(IString const& s, IString__Pos p) {
    if (p == IString::PosNone) return;
    EXPECT_GE(p.charIndex, 0);
    EXPECT_LE(p.charIndex, s.getLength());
    EXPECT_GE(p.byteOffset, 0);
    EXPECT_LE(p.byteOffset, s.getDataBytes());
}

// The piece must point into the buffer of s, so a slice that copied its bytes would fail. An empty
// piece may have any data pointer.
void expectInside(IString const& s, String const& piece) {
    EXPECT_GE(piece->getLength(), 0);
    EXPECT_LE(piece->getLength(), s.getLength());
    if (piece->getDataBytes() > 0) {
        EXPECT_GE(piece->getData(), s.getData());
        EXPECT_LE(piece->getData() + piece->getDataBytes(), s.getData() + s.getDataBytes());
    }
}

TEST(StringBounds, OddPositionsNeverLeaveTheData) {
    IString__TParams<wchar_t> set(L"b\u20ac");
    char const* words[] = {"b", "\xE9", nullptr};
    IString__TPtrParams<char const*> wordSet(words);
    // The literal is split before each b because b is a hex digit and would otherwise become part
    // of the escape in front of it.
    for (String const& s : inEveryClass("a\xC3\xA9" "b\xE2\x82\xAC" "b\xF0\x9F\x98\x80")) {
        SCOPED_TRACE(encodingName(*s));
        for (IString__Pos p : oddPositions(*s)) {
            SCOPED_TRACE(std::to_string(p.charIndex) + "/" + std::to_string(p.byteOffset));
            expectWithin(*s, s->find('b', p));
            expectWithin(*s, s->find(L"b\u20ac", p));
            expectWithin(*s, s->find("", p));
            expectWithin(*s, s->reverseFind('b', p));
            expectWithin(*s, s->reverseFindNoCase(L"B", p));
            expectWithin(*s, s->reverseFind(L"", p));
            expectWithin(*s, s->findAnyOf(set, p, nullptr));
            expectWithin(*s, s->reverseFindAnyOf(set, p, nullptr));
            expectWithin(*s, s->findAnyOf(wordSet, p, nullptr));
            expectWithin(*s, s->reverseFindAnyOfNoCase(wordSet, p, nullptr));
            // The results of these three calls are not checked; they run for the reads they make.
            s->compare(L"b", p, -1);
            s->startsWith("b", p);
            s->equalsNoCase(*u8("\xC3\xA9"), p, 2);
            // Position {2, 3} is the true start of the second b in UTF-8 (1 + 2 bytes before it).
            // Both argument orders are sliced, so reversed ranges occur too.
            for (IString__Pos q : {IString::PosStart, IString::PosEnd, p, IString__Pos{2, 3}}) {
                expectInside(*s, s->slice(p, q));
                expectInside(*s, s->slice(q, p));
            }
            String replaced = s->cloneReplaceSection(p, 1, L"xy");
            // At worst nothing is removed and the two characters of "xy" are added.
            EXPECT_LE(replaced->getLength(), s->getLength() + 2);
            IString__Pos token = p;
            // The position is the cursor of the walk and a null piece ends it. The bound of 12
            // stops the loop if the cursor fails to advance.
            for (int i = 0; i < 12; ++i) {
                String piece = s->nextSliceTo(token, 'b');
                if (piece->isNull()) break;
                expectInside(*s, piece);
            }
            // The first walk moved the cursor, so the second starts again from p.
            token = p;
            int member = 0;
            for (int i = 0; i < 12; ++i) {
                String piece = s->nextSliceToAnyOf(token, wordSet, &member);
                if (piece->isNull()) break;
                expectInside(*s, piece);
            }
        }
        for (int index : {-9, -2, -1, 0, 3, 6, 7, 20}) {
            for (int end : {-9, -1, 0, 2, 6, 7, 20}) expectInside(*s, s->slice(index, end));
            EXPECT_GE(s->find('b', index), -1);
            EXPECT_LE(s->find('b', index), s->getLength());
            String replaced = s->cloneReplaceSection(index, 2, "z");
            EXPECT_LE(replaced->getLength(), s->getLength() + 1);
        }
    }
}

// ---------------------------------------------------------------- the handle

TEST(StringHandleOrder, ComparesTextsAcrossEncodings) {
    String latin1("abc");
    String utf16 = toUTF16Z(u8("abc"));
    EXPECT_TRUE(latin1 == utf16);
    EXPECT_FALSE(latin1 != utf16);
    EXPECT_TRUE(String("abc") < String("abd"));
    EXPECT_TRUE(String("b") > String("abc"));
    EXPECT_TRUE(String("ab") <= String("ab"));
    EXPECT_TRUE(String("ab") >= String("a"));
    EXPECT_TRUE(String(nil) == String());
    EXPECT_FALSE(String("A") == String("a"));
    // As keys: one entry per text, whatever the encoding.
    std::map<String, int> keys;
    keys[latin1] = 1;
    // Replaces the value 1, since the UTF-16 key is equivalent to the Latin-1 one. The é keys
    // merge likewise, leaving two entries with the values 2 and 4.
    keys[utf16] = 2;
    keys[u8("\xC3\xA9")] = 3;
    keys[String(L"\u00e9")] = 4;
    EXPECT_EQ(2u, keys.size());
    EXPECT_EQ(2, keys[String(L"abc")]);
    EXPECT_EQ(4, keys[String("\xE9")]);
}

} // namespace
