// String objects: construction modes, positions and characters, transcoding,
// slices and the data iterator.
#include <typeinfo>

#include <gtest/gtest.h>

#include "support.h"
#include "zuvo/core/Exception.h"

using namespace zuvo;
using stringtest::Bytes;
using stringtest::Chars;
using stringtest::charsOf;
using stringtest::bytesOf;
using stringtest::u8;
using stringtest::units16;
using stringtest::units32;

namespace {

bool samePos(IString__Pos a, IString__Pos b) { return a == b; }

// ---------------------------------------------------------------- construction

TEST(StringObject, ConstructionModes) {
    // DataRefer keeps the pointer instead of copying, so the array has to outlive the object;
    // static storage takes care of that.
    static char const abc[] = "abc";
    struct Case {
        char const* label;
        // -1 makes the constructor measure the text up to its zero.
        int length;
        CString::DataHandling mode;
        int bytes;
        // Referring to two of the three letters cannot count as terminated, since 'c' follows the
        // text. A copy gets its own zero and is terminated for every length.
        bool terminated;
        bool sharesText;
    } cases[] = {
        {"refer, measured", -1, CString::DataRefer, 3, true, true},
        {"refer, length 2", 2, CString::DataRefer, 2, false, true},
        {"copy, length 2", 2, CString::DataCopy, 2, true, false},
        {"copy, length 3", 3, CString::DataCopy, 3, true, false},
        {"copy, measured", -1, CString::DataCopy, 3, true, false},
    };
    for (auto const& t : cases) {
        SCOPED_TRACE(t.label);
        P<CLatin1String> s = newObj<CLatin1String, char const*, int, CString::DataHandling>(abc, t.length, t.mode);
        EXPECT_EQ(t.bytes, s->getDataBytes());
        // Equal to the byte count because Latin-1 stores one byte for each character.
        EXPECT_EQ(t.bytes, s->getLength());
        EXPECT_EQ(t.terminated, s->isZeroTerminated());
        // Pointer equality tells a reference from a copy, which equal bytes could not.
        EXPECT_EQ(t.sharesText, s->getData() == reinterpret_cast<unsigned char const*>(abc));
        EXPECT_EQ(Bytes(abc, abc + t.bytes), bytesOf(*s));
        // Checked for copies only: in the case that refers to length 2, the byte at this place is
        // 'c'.
        if (!t.sharesText) {
            EXPECT_EQ(0, s->getData()[t.bytes]);
        }
        EXPECT_EQ(CLatin1CharEncoding::ID, s->getEncodingID());
    }
}

TEST(StringObject, AdoptedArrayIsFreedByTheObject) {
    // Has to come from new[], because DataAdopt hands the array to the object; the test must not
    // delete it. The bytes are U+00E9 and '!'.
    unsigned char* array = new unsigned char[3]{0xC3, 0xA9, 0x21};
    P<CUTF8String> s = newObj<CUTF8String, unsigned char*, int, int, CString::DataHandling>(array, 3, -1,
                                                                                           CString::DataAdopt);
    EXPECT_EQ(array, s->getData());
    // The -1 passed as the character count has it worked out from the data: three bytes, two
    // characters.
    EXPECT_EQ(2, s->getLength());
    // The array has no spare byte, so the object does not claim a terminator.
    EXPECT_FALSE(s->isZeroTerminated());
}

TEST(StringObject, ToZOfUnterminatedTextCopies) {
    // No zero follows the letters, so the length has to be passed and the object cannot be
    // terminated.
    static char const text[] = {'x', 'y', 'z'};
    P<CLatin1String> s = newObj<CLatin1String, char const*, int, CString::DataHandling>(text, 3, CString::DataRefer);
    ASSERT_FALSE(s->isZeroTerminated());
    PC<IString> z = s->toZ();
    // The referred array has no room for a zero, so toZ has to build a new object with its own
    // buffer.
    EXPECT_NE(static_cast<IString const*>(s.get()), z.get());
    EXPECT_NE(s->getData(), z->getData());
    EXPECT_TRUE(z->isZeroTerminated());
    EXPECT_EQ(Bytes({'x', 'y', 'z'}), bytesOf(*z));
    // Reading one byte past the text is allowed here because the new object is zero-terminated.
    EXPECT_EQ(0, z->getData()[3]);
    EXPECT_EQ(3, z->getLength());
    EXPECT_EQ(typeid(CString), typeid(*z));
    // A terminated object is its own zero-terminated form.
    PC<IString> again = z->toZ();
    // No copy is made the second time, so calling toZ on text that is already terminated costs no
    // new buffer.
    EXPECT_EQ(z.get(), again.get());
}

TEST(StringObject, Utf32UnitCounts) {
    // U+1F600 is a single unit in UTF-32, so three characters make twelve bytes. The zero is
    // needed only by the constructor without a count.
    static unsigned int const units[] = {0x41, 0x1F600, 0x42, 0};
    P<CUTF32String> counted = newObj<CUTF32String, unsigned int const*, int>(units, 3);
    EXPECT_EQ(12, counted->getDataBytes());
    EXPECT_EQ(3, counted->getLength());
    P<CUTF32String> measured = newObj<CUTF32String, unsigned int const*>(units);
    EXPECT_EQ(12, measured->getDataBytes());
    EXPECT_EQ(3, measured->getLength());
    EXPECT_TRUE(measured->isZeroTerminated());
}

// A UTF-16 text with an odd byte count: the stray byte is dropped, so nothing
// added later is written out of step with the 16-bit units.
TEST(StringObject, Utf16StrayByteIsDropped) {
    // A length of 3 cuts the second unit in half: 'a', 0 is a whole unit and 0xE9 is the stray
    // byte.
    static unsigned char const bytes[] = {'a', 0, 0xE9, 0};
    struct Case {
        char const* label;
        String text;
    } const cases[] = {
        {"copy", String(newObj<CUTF16String, unsigned char const*, int>(bytes, 3))},
        {"refer", String(newObj<CUTF16String, unsigned char const*, int, int, CString::DataHandling>(
                      bytes, 3, -1, CString::DataRefer))},
        {"factory", toUTF16StringObject(bytes, 3)},
        {"adopted", wrapInUTF16StringObject(new unsigned char[3]{'a', 0, 0xE9}, 3)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.label);
        // Each way of construction rounds three bytes down to two, even when the array is only
        // referred to or adopted.
        EXPECT_EQ(2, c.text->getDataBytes());
        EXPECT_EQ(Chars({'a'}), charsOf(*c.text));
        // If the stray byte were kept, "bc" would start at byte 3 and each unit from there on
        // would mix the halves of two characters.
        EXPECT_EQ(Chars({'a', 'b', 'c'}), charsOf(*c.text->cloneAppend("bc")));
        EXPECT_EQ(Chars({'a', 0x3A9}), charsOf(*c.text->cloneAppend(L"\u03a9")));
        EXPECT_EQ(Chars({'x', 'a'}), charsOf(*c.text->clonePrepend("x")));
        // Appends to the result of an append, which checks that the new object has a whole number
        // of units as well.
        EXPECT_EQ(Chars({'a', 'b', 'c'}), charsOf(*String(c.text->cloneAppend("b"))->cloneAppend("c")));
    }
    // One byte is less than a unit, so the text is empty, yet it can still be appended to.
    P<CUTF16String> one = newObj<CUTF16String, unsigned char const*, int>(bytes, 1);
    EXPECT_EQ(0, one->getLength());
    EXPECT_EQ(Chars({'z'}), charsOf(*one->cloneAppend("z")));
}

// Both classes share one encoding ID and equal bytes, which relies on a wchar_t of four bytes.
// With that size U+1F600 is one unit and the length is 3.
TEST(StringObject, WideAndUtf32StringsAgree) {
    static wchar_t const wide[] = L"a\u00e9\U0001F600";
    static unsigned int const units[] = {0x61, 0xE9, 0x1F600, 0};
    P<CWCharString> w = newObj<CWCharString, wchar_t const*>(wide);
    P<CUTF32String> u = newObj<CUTF32String, unsigned int const*>(units);
    EXPECT_EQ(w->getEncodingID(), u->getEncodingID());
    EXPECT_EQ(bytesOf(*w), bytesOf(*u));
    EXPECT_EQ(3, w->getLength());
}

// A null pointer with both lengths at -1 gives a valid empty string that owns a readable zero, so
// getData() can be used without a null check. A null encoding falls back to UTF-8.
TEST(StringObject, MissingTextIsEmpty) {
    P<CString> s = newObj<CString, unsigned char const*, int, int, bool, ICharEncoding const*, CString::DataHandling>(
        nullptr, -1, -1, true, nullptr, CString::DataCopy);
    EXPECT_EQ(0, s->getLength());
    EXPECT_EQ(0, s->getDataBytes());
    EXPECT_TRUE(s->isZeroTerminated());
    EXPECT_EQ(0, s->getData()[0]);
    EXPECT_EQ(CUTF8CharEncoding::ID, s->getEncodingID());
}

// ---------------------------------------------------------------- positions

TEST(StringObject, IndexToPosition) {
    String e = u8("\xC3\xA9");
    EXPECT_EQ(2, e->getDataBytes());
    EXPECT_EQ(1, e->getLength());
    EXPECT_TRUE(samePos(IString__Pos{0, 0}, e->indexToPos(0)));
    // The place right behind the last character is a valid position with a real byte offset. Only
    // beyond it does the offset become -1.
    EXPECT_TRUE(samePos(IString__Pos{1, 2}, e->indexToPos(1)));
    EXPECT_EQ(-1, e->indexToPos(2).byteOffset);
    // Index -1 does not count from the back; it is the marker for the end.
    EXPECT_TRUE(samePos(IString::PosEnd, e->indexToPos(-1)));

    String mixed = u8("a\xE2\x82\xAC" "b\xF0\x9F\x98\x80");
    // The characters take 1, 3, 1 and 4 bytes, and the fifth entry is the end of the text.
    int offsets[] = {0, 1, 4, 5, 9};
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(offsets[i], mixed->indexToPos(i).byteOffset) << i;
}

TEST(StringObject, PositionArithmetic) {
    // The characters start at bytes 0, 1 and 3, and the text ends at byte 4.
    String abc = u8("a\xC3\xA9" "c");
    // Stepping past the end keeps the requested index 5 and marks the offset as outside with -1;
    // it is not clamped to the last position.
    EXPECT_TRUE(samePos(IString__Pos{5, -1}, abc->posAdd(String::PosStart, 5)));
    IString__Pos two = abc->indexToPos(2);
    EXPECT_TRUE(samePos(abc->indexToPos(1), abc->posAdd(two, -1)));
    EXPECT_TRUE(samePos(two, abc->posAdd(two, 0)));
    // From character 1 at byte 1, two steps cross two bytes and then one, which ends at {3, 4}.
    EXPECT_TRUE(samePos(IString__Pos{3, 4}, abc->posAdd(abc->indexToPos(1), 2)));
    EXPECT_TRUE(samePos(IString__Pos{3, 4}, abc->posAdd(String::PosStart, 3)));
    // From the end marker no step reads outside the text.
    EXPECT_EQ(-1, abc->posAdd(String::PosEnd, 2).byteOffset);
}

TEST(StringObject, WalkingForwardsAndBackwards) {
    // One character of each UTF-8 length, from one byte to four, ten bytes in all.
    String text = u8("x\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    Chars expected = {'x', 0xE9, 0x20AC, 0x1F600};
    EXPECT_EQ(expected, charsOf(*text));

    IString__Pos pos = String::PosStart;
    // nextChar returns the character at the position and moves the position behind it.
    for (unsigned int c : expected) EXPECT_EQ(c, text->nextChar(pos));
    EXPECT_TRUE(samePos(IString__Pos{4, 10}, pos));
    // At the end it returns 0 and leaves the position alone, so repeated calls stay there.
    EXPECT_EQ(0u, text->nextChar(pos));
    EXPECT_TRUE(samePos(IString__Pos{4, 10}, pos));

    Chars backwards;
    while (pos.charIndex > 0) backwards.push_back(text->prevChar(pos));
    // The walk back stops when the character index reaches 0 and must pass the same characters in
    // reverse, with a byte offset that ends at 0 as well.
    EXPECT_EQ(Chars({0x1F600, 0x20AC, 0xE9, 'x'}), backwards);
    EXPECT_TRUE(samePos(String::PosStart, pos));
    // The start behaves like the end: 0 comes back and the position does not move.
    EXPECT_EQ(0u, text->prevChar(pos));
    EXPECT_TRUE(samePos(String::PosStart, pos));
}

// PosEnd is a marker, not the place behind the last character, so prevChar does not yield the last
// character position from it. To walk back from the end, begin with indexToPos(getLength())
// instead.
TEST(StringObject, PrevCharFromTheEndMarkerGoesToTheStart) {
    String strings[] = {String("abc"), u8("ab\xC3\xA9")};
    for (String const& s : strings) {
        IString__Pos pos = String::PosEnd;
        s->prevChar(pos);
        EXPECT_TRUE(samePos(String::PosStart, pos));
    }
}

// Code that walks backwards has to ask canFindPrevChar first. On a code page string prevChar
// throws inside the text, while at the very start it returns 0, as there is nothing to step over.
TEST(StringObject, CodePageStringCannotStepBack) {
    String s = toCPStringObject("abc", -1);
    EXPECT_FALSE(s->canFindPrevChar());
    IString__Pos pos = s->indexToPos(2);
    EXPECT_THROW(s->prevChar(pos), CMethodNotImplementedError);
    IString__Pos start = String::PosStart;
    EXPECT_EQ(0u, s->prevChar(start));
    EXPECT_TRUE(String("abc")->canFindPrevChar());
}

TEST(StringObject, CharacterAccessOutsideTheText) {
    String s = u8("a\xC3\xA9");
    EXPECT_EQ(0xE9u, s->getCharAt(1));
    EXPECT_EQ(0xE9u, s->getCharAtLax(1));
    EXPECT_EQ(0xE9u, s->getCharAt(s->indexToPos(1)));
    // Index 2 is the end of this two-character text. Reads at the end or beyond give 0, without an
    // exception.
    EXPECT_EQ(0u, s->getCharAt(2));
    EXPECT_EQ(0u, s->getCharAt(7));
    // -1 means the end here too, so it gives 0 and not the last character.
    EXPECT_EQ(0u, s->getCharAt(-1));
    EXPECT_EQ(0u, s->getCharAtLax(-1));
    EXPECT_EQ(0u, s->getCharAtLax(2));
    EXPECT_EQ(0u, s->getCharAtLax(String::PosEnd));
    EXPECT_EQ(0u, s->getCharAt(String::PosEnd));
    // Positions are plain values that a caller can fill in by hand, so the byte offset has to be
    // checked against the text before reading, whatever the index says.
    EXPECT_EQ(0u, s->getCharAt(IString__Pos{0, 100}));
    EXPECT_EQ(0u, s->getCharAt(IString__Pos{0, -7}));
    IString__Pos beyond{1, 50};
    // The step forward makes the same check: byte 50 lies behind the three bytes of the text.
    EXPECT_EQ(0u, s->nextChar(beyond));
}

// ---------------------------------------------------------------- transcoding

TEST(StringObject, Transcoding) {
    String source = u8("a\xC3\xA9\xE2\x82\xAC");   // a, é, €
    struct Case {
        char const* label;
        // The lambdas capture nothing, so they convert to this plain function pointer and each row
        // can name its own target class.
        PT<CString> (*make)(IString const&);
        // Expected bytes without the terminator, which is checked separately.
        Bytes bytes;
        int length;
        // The terminator is as wide as one unit of the encoding: one, two or four bytes.
        int terminatorBytes;
    } cases[] = {
        {"Latin-1", [](IString const& s) { return PT<CString>(newObj<CLatin1String, IString>(s)); },
         {0x61, 0xE9, 0x3F}, 3, 1},
        {"UTF-16", [](IString const& s) { return PT<CString>(newObj<CUTF16String, IString>(s)); },
         units16({0x61, 0xE9, 0x20AC}), 3, 2},
        {"UTF-32", [](IString const& s) { return PT<CString>(newObj<CUTF32String, IString>(s)); },
         units32({0x61, 0xE9, 0x20AC}), 3, 4},
        {"wide", [](IString const& s) { return PT<CString>(newObj<CWCharString, IString>(s)); },
         units32({0x61, 0xE9, 0x20AC}), 3, 4},
        {"UTF-8", [](IString const& s) { return PT<CString>(newObj<CUTF8String, IString>(s)); },
         {0x61, 0xC3, 0xA9, 0xE2, 0x82, 0xAC}, 3, 1},
        {"code page", [](IString const& s) { return PT<CString>(newObj<CCPString, IString>(s)); },
         {0x61, 0xC3, 0xA9, 0xE2, 0x82, 0xAC}, 3, 1},
    };
    for (auto const& t : cases) {
        SCOPED_TRACE(t.label);
        P<CString> result = t.make(*source);
        EXPECT_EQ(t.bytes, bytesOf(*result));
        EXPECT_EQ(t.length, result->getLength());
        EXPECT_TRUE(result->isZeroTerminated());
        EXPECT_FALSE(result->isNull());
        // getDataBytes() leaves the terminator out, so these reads begin right behind the text.
        for (int i = 0; i < t.terminatorBytes; ++i) EXPECT_EQ(0, result->getData()[result->getDataBytes() + i]);
    }
}

// The targets differ for a character they cannot hold. 0x110000, one past the last code point, is
// dropped by UTF-8 and UTF-16, kept by the wide string and turned into '?' by Latin-1. A lone
// surrogate is dropped by UTF-16 but written as three bytes in UTF-8.
TEST(StringObject, TranscodingDropsWhatTheTargetCannotHold) {
    static unsigned int const beyond[] = {'a', 0x110000, 'b', 0};
    static unsigned int const surrogate[] = {0xD800, 0};
    // In UTF-16 this becomes a pair: 0x1F600 minus 0x10000 is 0xF600, whose upper ten bits 0x3D
    // give 0xD83D and whose lower ten bits 0x200 give 0xDE00. It still counts as one character.
    static unsigned int const emoji[] = {0x1F600, 0};
    String wide = String(beyond);
    String lone = String(surrogate);
    String smile = String(emoji);
    struct Case {
        char const* label;
        String result;
        Bytes bytes;
        int length;
    } cases[] = {
        {"beyond to UTF-8", String(newObj<CUTF8String, IString>(*wide)), {'a', 'b'}, 2},
        {"beyond to UTF-16", String(newObj<CUTF16String, IString>(*wide)), units16({'a', 'b'}), 2},
        {"beyond to wide", String(newObj<CWCharString, IString>(*wide)), units32({'a', 0x110000, 'b'}), 3},
        {"beyond to Latin-1", String(newObj<CLatin1String, IString>(*wide)), {'a', '?', 'b'}, 3},
        {"surrogate to UTF-16", String(newObj<CUTF16String, IString>(*lone)), {}, 0},
        {"surrogate to UTF-8", String(newObj<CUTF8String, IString>(*lone)), {0xED, 0xA0, 0x80}, 1},
        {"emoji to UTF-16", String(newObj<CUTF16String, IString>(*smile)), units16({0xD83D, 0xDE00}), 1},
        {"emoji to UTF-8", String(newObj<CUTF8String, IString>(*smile)), {0xF0, 0x9F, 0x98, 0x80}, 1},
    };
    for (auto const& t : cases) {
        SCOPED_TRACE(t.label);
        EXPECT_EQ(t.bytes, bytesOf(*t.result));
        EXPECT_EQ(t.length, t.result->getLength());
    }
}

TEST(StringObject, TranscodingEmptyAndNullGivesEmptyOwnedText) {
    // A default string, the null string and an empty UTF-8 string must all convert alike.
    String sources[] = {String(), String(nil), u8("")};
    for (String const& source : sources) {
        P<CUTF16String> result = newObj<CUTF16String, IString>(*source);
        EXPECT_EQ(0, result->getDataBytes());
        EXPECT_EQ(0, result->getLength());
        EXPECT_TRUE(result->isZeroTerminated());
        // The null state is not carried over, so converting the null string gives an ordinary
        // empty one.
        EXPECT_FALSE(result->isNull());
        EXPECT_EQ(0, result->getData()[0]);
        // A UTF-16 terminator has two bytes, so the second has to be zero as well.
        EXPECT_EQ(0, result->getData()[1]);
    }
}

TEST(StringObject, ToDefaultUnicodeAlwaysCopies) {
    P<CUTF8String> s = newObj<CUTF8String, unsigned char const*>(reinterpret_cast<unsigned char const*>("h\xC3\xA9"));
    P<CString> copy = s->toDefaultUnicode();
    // The source is already UTF-8, and still the result is another object with equal bytes.
    EXPECT_NE(static_cast<CString*>(s.get()), copy.get());
    EXPECT_EQ(bytesOf(*s), bytesOf(*copy));
    EXPECT_EQ(CUTF8CharEncoding::ID, copy->getEncodingID());
    // The Latin-1 object is a temporary that goes away with this statement, so the result has to
    // own its text.
    P<CString> fromLatin = newObj<CLatin1String, char const*>("\xE9")->toDefaultUnicode();
    EXPECT_EQ(Bytes({0xC3, 0xA9}), bytesOf(*fromLatin));
}

// ---------------------------------------------------------------- slices

TEST(StringObject, SliceKeepsItsParentAlive) {
    P<CUTF8String> parent = newObj<CUTF8String, unsigned char const*>(reinterpret_cast<unsigned char const*>("xa\xC3\xA9z"));
    // Taken as a baseline, so the check below counts only the reference added by the slice.
    int before = parent->getRefCount();
    // Begins one byte into "xa", U+00E9, "z" and takes three bytes that hold two characters: 'a'
    // and U+00E9. The caller has to pass matching byte and character counts.
    P<CStringSlice> slice = newObj<CStringSlice, unsigned char const*, int, int, PC<ICharEncoding>, CString const*>(
        parent->getData() + 1, 3, 2, parent->getEncoding(), parent.get());
    EXPECT_EQ(before + 1, parent->getRefCount());
    unsigned char const* inParent = parent->getData() + 1;
    // Gives up the test's own reference; the one held by the slice now keeps the bytes alive.
    parent = nullptr;
    EXPECT_EQ(inParent, slice->getData());
    EXPECT_FALSE(slice->isZeroTerminated());
    EXPECT_EQ(Chars({'a', 0xE9}), charsOf(*slice));
    // In the parent a 'z' follows at this place.
    EXPECT_EQ(0u, slice->getCharAt(2));   // stops at the slice's end, not the parent's

    // A slice of a slice holds the slice it was cut from.
    P<CStringSlice> inner = newObj<CStringSlice, unsigned char const*, int, int, PC<ICharEncoding>, CString const*>(
        slice->getData() + 1, 2, 1, slice->getEncoding(), slice.get());
    // From here inner keeps the first slice alive, and that slice keeps the parent alive.
    slice = nullptr;
    EXPECT_EQ(Chars({0xE9}), charsOf(*inner));
    // The byte behind the slice is the parent's 'z', so a terminated form needs a copy.
    PC<IString> z = inner->toZ();
    EXPECT_EQ(Bytes({0xC3, 0xA9}), bytesOf(*z));
    EXPECT_TRUE(z->isZeroTerminated());
}

// ---------------------------------------------------------------- data iterator

TEST(StringDataIterator, BatchesOfSixteen) {
    std::wstring text;
    // Every character is different, so a skipped or repeated one is noticed at a batch border.
    for (int i = 0; i < 40; ++i) text += static_cast<wchar_t>(L'A' + i);
    // The length -1 has the text measured, and the null start means the beginning. The iterator
    // reads from text, which must not change meanwhile.
    CStringDataIterator it(text.c_str(), -1, nullptr);
    std::vector<int> fills;
    int delivered = 0;
    while (it.next()) {
        // The cursor is 0 only while the first character of a batch is current, so each fill is
        // recorded once.
        if (it.batchCursor == 0) fills.push_back(it.batchFill);
        EXPECT_EQ(static_cast<unsigned int>(L'A' + delivered), it.getChar());
        // getPos() is the position of the current character, not of the next one. Wide characters
        // take four bytes each.
        EXPECT_TRUE(samePos(IString__Pos{delivered, 4 * delivered}, it.getPos()));
        ++delivered;
    }
    EXPECT_EQ(40, delivered);
    EXPECT_EQ(std::vector<int>({16, 16, 8}), fills);
    // Known at this point because the iteration has run to the end of the text.
    EXPECT_EQ(40, it.totalChars);

    // Goes back from the end to an earlier batch. goTo only sets the place, and next() has to
    // follow before getChar() is valid.
    it.goTo(IString__Pos{20, 80});
    ASSERT_TRUE(it.next());
    EXPECT_EQ(static_cast<unsigned int>(L'A' + 20), it.getChar());

    it.goTo(IString__Pos{3, 12});
    // Caps the iteration: 37 characters remain from index 3, but next() returns false after five.
    it.remainingChars = 5;
    int limited = 0;
    while (it.next()) ++limited;
    EXPECT_EQ(5, limited);
}

TEST(StringDataIterator, GoToInsideTheBatch) {
    CStringDataIterator it(L"abcdef", -1, nullptr);
    ASSERT_TRUE(it.next());
    ASSERT_TRUE(it.next());
    // All six characters were loaded by the first next(), so index 4 lies in the current batch and
    // nothing has to be decoded again.
    it.goTo(IString__Pos{4, 16});
    ASSERT_TRUE(it.next());
    EXPECT_EQ(static_cast<unsigned int>('e'), it.getChar());
    EXPECT_EQ(6, it.batchFill);   // the batch was kept
    // Starts over at the beginning, and like goTo it needs a next() before the first character can
    // be read.
    it.reset();
    ASSERT_TRUE(it.next());
    EXPECT_EQ(static_cast<unsigned int>('a'), it.getChar());
}

TEST(StringDataIterator, BackwardIteration) {
    String s = u8("a\xC3\xA9\xE2\x82\xAC");
    // Held in a reference of its own, since the iterators below are given the bare pointer.
    PC<ICharEncoding> encoding = s->getEncoding();
    // Index 3 and byte 6, the place behind the last character.
    IString__Pos end{s->getLength(), s->getDataBytes()};
    // With false the iterator runs backwards, and the first next() delivers the character before
    // the given position.
    CStringDataIterator it(s->getData(), s->getDataBytes(), encoding.get(), s->getLength(), false, end);
    Chars chars;
    std::vector<IString__Pos> positions;
    while (it.next()) {
        chars.push_back(it.getChar());
        positions.push_back(it.getPos());
    }
    EXPECT_EQ(Chars({0x20AC, 0xE9, 'a'}), chars);
    ASSERT_EQ(3u, positions.size());
    // Each position is that of the first byte of its character: U+20AC starts at byte 3, U+00E9 at
    // byte 1.
    EXPECT_TRUE(samePos(IString__Pos{2, 3}, positions[0]));
    EXPECT_TRUE(samePos(IString__Pos{1, 1}, positions[1]));
    EXPECT_TRUE(samePos(IString__Pos{0, 0}, positions[2]));

    // From the end marker as well.
    CStringDataIterator fromEnd(s->getData(), s->getDataBytes(), encoding.get(), -1, false, String::PosEnd);
    // Here neither the character count nor the real end position was given, so the iterator has to
    // find the end itself. Unlike prevChar from PosEnd, it then delivers the last character.
    ASSERT_TRUE(fromEnd.next());
    EXPECT_EQ(0x20ACu, fromEnd.getChar());
}

TEST(StringDataIterator, CharCountOfTheIteration) {
    std::wstring ten(10, L'x');
    IString__Pos start{3, 12};
    CStringDataIterator forward(ten.c_str(), -1, &start);
    // Forwards from index 3 there are 10 - 3 = 7 characters to visit.
    EXPECT_EQ(7, forward.ensureIterateCharCountInitialized());
    PC<ICharEncoding> utf32 = CUTF32CharEncoding::getGlobalInstance().get();
    CStringDataIterator backward(reinterpret_cast<unsigned char const*>(ten.c_str()), 40, utf32.get(), -1, false,
                                 start);
    // Backwards the count covers the three characters before the position, although the text as a
    // whole still has ten.
    EXPECT_EQ(3, backward.ensureIterateCharCountInitialized());
    EXPECT_EQ(10, backward.totalChars);
    CStringDataIterator atEnd(ten.c_str(), -1, &String::PosEnd);
    // Starting at the end marker leaves nothing to iterate, so the count is 0 and the first next()
    // already fails.
    EXPECT_EQ(0, atEnd.ensureIterateCharCountInitialized());
    EXPECT_FALSE(atEnd.next());
}

} // namespace
