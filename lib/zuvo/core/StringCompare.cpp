// Hashing, ordering, equality, prefix and suffix tests and collation of string
// objects. Everything but collation works on code points, so equal texts in
// different encodings compare, test and hash alike.
#include <cstdint>
#include <cwchar>
#include <typeinfo>

#include "zuvo/core/StringObject.h"
#include "zuvo/core/Unicode.h"

namespace zuvo {

namespace {

// The order of two code points (-1, 0 or 1), unsigned; without case through charToLower.
inline int orderOf(unsigned int a, unsigned int b, bool caseSensitive) {
    // Identical code points are equal in either mode, so the common match never pays for two
    // charToLower calls.
    if (a == b) return 0;
    if (!caseSensitive) {
        a = charToLower(a);
        b = charToLower(b);
        if (a == b) return 0;
    }
    // Ordering without case compares the lower forms, so it can reverse the exact order. 'B' (66)
    // sorts before 'a' (97) with case, but as 'b' (98) it sorts after it without.
    return a < b ? -1 : 1;
}

// The pointer belongs to the passed string, so the caller must keep that string in a variable
// while it reads. The data must be in 32-bit units with a terminator, which the callers get from
// toWCharZ.
wchar_t const* wideData(String const& wide) { return reinterpret_cast<wchar_t const*>(wide->getData()); }

} // namespace

// ================================================================ hashing and ordering

int CString::calcHashValue() const {
    // Each step mixes the previous hash, shifted both ways, with the next code point; the mask
    // keeps 31 bits. For "ab" the hash goes 0, 97, then 24 ^ 776 ^ 98 = 882. An empty string
    // hashes to 0. Case counts, so strings equal only without case may hash differently.
    uint32_t h = 0;
    CStringDataIterator it;
    initIterator(it, PosStart);
    while (it.next()) h = ((h >> 2) ^ (h << 3) ^ it.getChar()) & 0x7FFFFFFFu;
    // The mask has cleared the top bit, so the cast cannot give a negative number.
    return static_cast<int>(h);
}

// Gives a total order over mixed objects: strings by their text, with case and without a maximum,
// and other objects by their run-time type.
int CString::compareObject(IBase const& other) const {
    IString const* text = tryCast<IString>(&other);
    if (text) {
        // Holds a reference to the other string while the iterator reads its bytes.
        PC<IString> keep(text);
        CTextIterator it(*text);
        return compareIt(it, PosStart, -1, false);
    }
    // Not a string: the order of the run-time types, never equal.
    std::type_info const& mine = typeid(*this);
    // The two types differ here, because an object of this string's own class would have been cast
    // to IString above. So "not before" can only mean after, and 0 is never needed. The order of
    // types is fixed only within one run of the program.
    std::type_info const& theirs = typeid(other);
    return mine.before(theirs) ? -1 : 1;
}

namespace {

// Ordering of this string's characters from its iterator against the other text.
int compareChars(CStringDataIterator& self, CStringDataIterator& other, int maximum, bool prefixMode,
                 bool caseSensitive) {
    // A maximum of -1 means no limit. With 0 or any other negative maximum there is nothing to
    // compare, so the texts count as equal before a character is read.
    if (maximum != -1 && maximum < 1) return 0;
    int matched = 0;
    for (;;) {
        // The other text first: in prefix mode its end is a match.
        if (!other.next()) {
            if (prefixMode) return 0;
            // Both texts ending together is equality; characters left over in this string make it
            // the greater one, as "abc" is against "ab".
            return self.next() ? 1 : 0;
        }
        // This string ended first, which makes it the lesser one in prefix mode too: "ab" does not
        // start with "abc".
        if (!self.next()) return -1;
        int order = orderOf(self.getChar(), other.getChar(), caseSensitive);
        if (order != 0) return order;
        ++matched;
        // The limit is tested after a match and before the next read. With a maximum of 3, "abcx"
        // and "abcy" give 0 and their fourth characters are never looked at.
        if (maximum != -1 && matched >= maximum) return 0;
    }
}

} // namespace

// The other text is read from where its iterator stands and is left advanced, so a second
// comparison with it needs a reset first. The start is clamped: one past the end compares as an
// empty remainder.
int CString::compareIt(CStringDataIterator& other, IString__Pos const& start, int maximum,
                       bool prefixMode) const {
    CStringDataIterator self;
    initIterator(self, clampPos(start));
    return compareChars(self, other, maximum, prefixMode, true);
}

// The same walk as compareIt, with both characters lowered before they are ordered.
int CString::compareNoCaseIt(CStringDataIterator& other, IString__Pos const& start, int maximum,
                             bool prefixMode) const {
    CStringDataIterator self;
    initIterator(self, clampPos(start));
    return compareChars(self, other, maximum, prefixMode, false);
}

// ================================================================ equality

namespace {

// Whether the characters left in this string are fewer than the other text holds,
// when the other text's length is known in advance and there is no maximum.
bool tooShort(CStringDataIterator& other, long long charsLeft, int maximum) {
    // This is only a shortcut, and false does not promise that the lengths fit. A text of unknown
    // length, such as a wide one, is not counted here, as that would cost a pass of its own. Being
    // longer than the other text is left for the comparison to find.
    return maximum == -1 && other.totalChars != -1 && charsLeft < other.ensureIterateCharCountInitialized();
}

} // namespace

// Clamping comes first so that the characters left are counted from a start inside the string.
// With 3 left against a text of 5 the answer is false without decoding anything.
bool CString::equalsIt(CStringDataIterator& other, IString__Pos const& start, int maximum) const {
    IString__Pos from = clampPos(start);
    if (tooShort(other, charCount - from.charIndex, maximum)) return false;
    return compareIt(other, from, maximum, false) == 0;
}

bool CString::equalsIt(CStringDataIterator& other, int start, int maximum) const {
    // Without a maximum, a start beyond the length equals nothing.
    if (maximum == -1 && start > charCount) return false;
    // A start of -1 means the end, so subtracting it would give one character too many; that case
    // goes straight to the comparison. The subtraction is done in 64 bits because a very negative
    // start would overflow an int.
    if (start != -1 && tooShort(other, static_cast<long long>(charCount) - start, maximum)) return false;
    return compareIt(other, indexToPos(start), maximum, false) == 0;
}

// The length shortcut holds without case as well, because charToLower turns one code point into
// exactly one.
bool CString::equalsNoCaseIt(CStringDataIterator& other, IString__Pos const& start, int maximum) const {
    IString__Pos from = clampPos(start);
    if (tooShort(other, charCount - from.charIndex, maximum)) return false;
    return compareNoCaseIt(other, from, maximum, false) == 0;
}

// Follows the rules of the exact form: a start of -1 is the end, and a start beyond the length
// equals nothing unless a maximum is given.
bool CString::equalsNoCaseIt(CStringDataIterator& other, int start, int maximum) const {
    if (maximum == -1 && start > charCount) return false;
    if (start != -1 && tooShort(other, static_cast<long long>(charCount) - start, maximum)) return false;
    return compareNoCaseIt(other, indexToPos(start), maximum, false) == 0;
}

// ================================================================ prefix and suffix

bool CString::startsWithIt(CStringDataIterator& other, IString__Pos const& start) const {
    // Prefix mode makes the end of the other text a match, so an empty prefix matches at any
    // start, even at the end.
    return compareIt(other, start, -1, true) == 0;
}

bool CString::startsWithNoCaseIt(CStringDataIterator& other, IString__Pos const& start) const {
    return compareNoCaseIt(other, start, -1, true) == 0;
}

// Compares only the last n characters, where n is the suffix's length. For a 12-character string
// and ".txt", n is 4 and the comparison starts at index 8. An empty suffix gives a maximum of 0
// and so matches.
bool CString::endsWithIt(CStringDataIterator& other) const {
    int n = other.ensureIterateCharCountInitialized();
    // Must come before the subtraction: a suffix one character longer would give index -1, which
    // indexToPos takes as the end.
    if (n > charCount) return false;
    return compareIt(other, indexToPos(charCount - n), n, false) == 0;
}

// Counts characters just as the exact form does, since lowering does not change their number.
bool CString::endsWithNoCaseIt(CStringDataIterator& other) const {
    int n = other.ensureIterateCharCountInitialized();
    if (n > charCount) return false;
    return compareNoCaseIt(other, indexToPos(charCount - n), n, false) == 0;
}

// ================================================================ collation

int CString::collate(IString const& text) const {
    // Both wide strings stay in local variables because wcscoll reads their data through plain
    // pointers. It orders by the current C locale, stops at the first zero character, and promises
    // only the sign of its result, not -1 or 1.
    String self = toWCharZ(String(static_cast<IString const*>(this)));
    String other = toWCharZ(String(&text));
    return std::wcscoll(wideData(self), wideData(other));
}

// Both texts are lowered before they are widened, so the locale's collation meets no difference of
// case that toLower removes.
int CString::collateNoCase(IString const& text) const {
    String self = toWCharZ(String(toLower()));
    String other = toWCharZ(String(text.toLower()));
    return std::wcscoll(wideData(self), wideData(other));
}

// The temporary string lives until the whole expression ends, which covers the nested call.
int CString::collate(char const* text) const { return collate(*String(text)); }

int CString::collateNoCase(char const* text) const { return collateNoCase(*String(text)); }

// The argument is already wide and terminated, so only this string is converted. A null text
// collates as an empty one.
int CString::collate(wchar_t const* text) const {
    String self = toWCharZ(String(static_cast<IString const*>(this)));
    return std::wcscoll(wideData(self), text ? text : L"");
}

// Lowering needs a string object, so this form cannot pass the wide text on directly.
int CString::collateNoCase(wchar_t const* text) const { return collateNoCase(*String(text)); }

// ================================================================ operations

int CString::compare(IString const& text, int start, int maximum) const {
    CTextIterator it(text);
    // An index is turned into a position here; one outside the string is clamped later, in
    // compareIt.
    return compareIt(it, indexToPos(start), maximum, false);
}

// A position already carries its byte offset, so this form spares the walk from an index.
int CString::compare(IString const& text, IString__Pos start, int maximum) const {
    CTextIterator it(text);
    return compareIt(it, start, maximum, false);
}

int CString::compareNoCase(IString const& text, int start, int maximum) const {
    CTextIterator it(text);
    return compareNoCaseIt(it, indexToPos(start), maximum, false);
}

int CString::compareNoCase(IString const& text, IString__Pos start, int maximum) const {
    CTextIterator it(text);
    return compareNoCaseIt(it, start, maximum, false);
}

// Each byte of a char text is one Latin-1 character. A UTF-8 literal with bytes C3 A9 therefore
// compares as two characters, not as one.
int CString::compare(char const* text, int start, int maximum) const {
    CTextIterator it(text);
    return compareIt(it, indexToPos(start), maximum, false);
}

int CString::compare(char const* text, IString__Pos start, int maximum) const {
    CTextIterator it(text);
    return compareIt(it, start, maximum, false);
}

int CString::compareNoCase(char const* text, int start, int maximum) const {
    CTextIterator it(text);
    return compareNoCaseIt(it, indexToPos(start), maximum, false);
}

int CString::compareNoCase(char const* text, IString__Pos start, int maximum) const {
    CTextIterator it(text);
    return compareNoCaseIt(it, start, maximum, false);
}

// Wide text is read as 32-bit code points, so it compares directly with a string in any encoding.
int CString::compare(wchar_t const* text, int start, int maximum) const {
    CTextIterator it(text);
    return compareIt(it, indexToPos(start), maximum, false);
}

int CString::compare(wchar_t const* text, IString__Pos start, int maximum) const {
    CTextIterator it(text);
    return compareIt(it, start, maximum, false);
}

int CString::compareNoCase(wchar_t const* text, int start, int maximum) const {
    CTextIterator it(text);
    return compareNoCaseIt(it, indexToPos(start), maximum, false);
}

int CString::compareNoCase(wchar_t const* text, IString__Pos start, int maximum) const {
    CTextIterator it(text);
    return compareNoCaseIt(it, start, maximum, false);
}

// The index is passed on unconverted because equalsIt must see a start beyond the length before
// clamping hides it.
bool CString::equals(IString const& text, int start, int maximum) const {
    CTextIterator it(text);
    return equalsIt(it, start, maximum);
}

// Differs from the index form past the end: the position is clamped there, so an empty text equals
// the empty remainder.
bool CString::equals(IString const& text, IString__Pos start, int maximum) const {
    CTextIterator it(text);
    return equalsIt(it, start, maximum);
}

bool CString::equalsNoCase(IString const& text, int start, int maximum) const {
    CTextIterator it(text);
    return equalsNoCaseIt(it, start, maximum);
}

bool CString::equalsNoCase(IString const& text, IString__Pos start, int maximum) const {
    CTextIterator it(text);
    return equalsNoCaseIt(it, start, maximum);
}

// The length of a char text is known from the start, so a longer one is refused without comparing
// characters.
bool CString::equals(char const* text, int start, int maximum) const {
    CTextIterator it(text);
    return equalsIt(it, start, maximum);
}

bool CString::equals(char const* text, IString__Pos start, int maximum) const {
    CTextIterator it(text);
    return equalsIt(it, start, maximum);
}

bool CString::equalsNoCase(char const* text, int start, int maximum) const {
    CTextIterator it(text);
    return equalsNoCaseIt(it, start, maximum);
}

bool CString::equalsNoCase(char const* text, IString__Pos start, int maximum) const {
    CTextIterator it(text);
    return equalsNoCaseIt(it, start, maximum);
}

// The wide iterator starts without a character count, so here the comparison itself finds any
// difference in length.
bool CString::equals(wchar_t const* text, int start, int maximum) const {
    CTextIterator it(text);
    return equalsIt(it, start, maximum);
}

bool CString::equals(wchar_t const* text, IString__Pos start, int maximum) const {
    CTextIterator it(text);
    return equalsIt(it, start, maximum);
}

bool CString::equalsNoCase(wchar_t const* text, int start, int maximum) const {
    CTextIterator it(text);
    return equalsNoCaseIt(it, start, maximum);
}

bool CString::equalsNoCase(wchar_t const* text, IString__Pos start, int maximum) const {
    CTextIterator it(text);
    return equalsNoCaseIt(it, start, maximum);
}

// A start beyond the length is clamped to the end, where only an empty prefix matches.
bool CString::startsWith(IString const& text, int start) const {
    CTextIterator it(text);
    return startsWithIt(it, indexToPos(start));
}

bool CString::startsWith(IString const& text, IString__Pos start) const {
    CTextIterator it(text);
    return startsWithIt(it, start);
}

bool CString::startsWithNoCase(IString const& text, int start) const {
    CTextIterator it(text);
    return startsWithNoCaseIt(it, indexToPos(start));
}

bool CString::startsWithNoCase(IString const& text, IString__Pos start) const {
    CTextIterator it(text);
    return startsWithNoCaseIt(it, start);
}

bool CString::startsWith(char const* text, int start) const {
    CTextIterator it(text);
    return startsWithIt(it, indexToPos(start));
}

bool CString::startsWith(char const* text, IString__Pos start) const {
    CTextIterator it(text);
    return startsWithIt(it, start);
}

bool CString::startsWithNoCase(char const* text, int start) const {
    CTextIterator it(text);
    return startsWithNoCaseIt(it, indexToPos(start));
}

bool CString::startsWithNoCase(char const* text, IString__Pos start) const {
    CTextIterator it(text);
    return startsWithNoCaseIt(it, start);
}

bool CString::startsWith(wchar_t const* text, int start) const {
    CTextIterator it(text);
    return startsWithIt(it, indexToPos(start));
}

bool CString::startsWith(wchar_t const* text, IString__Pos start) const {
    CTextIterator it(text);
    return startsWithIt(it, start);
}

bool CString::startsWithNoCase(wchar_t const* text, int start) const {
    CTextIterator it(text);
    return startsWithNoCaseIt(it, indexToPos(start));
}

bool CString::startsWithNoCase(wchar_t const* text, IString__Pos start) const {
    CTextIterator it(text);
    return startsWithNoCaseIt(it, start);
}

// The suffix needs no start: endsWithIt works it out from the two lengths.
bool CString::endsWith(IString const& text) const {
    CTextIterator it(text);
    return endsWithIt(it);
}

bool CString::endsWithNoCase(IString const& text) const {
    CTextIterator it(text);
    return endsWithNoCaseIt(it);
}

bool CString::endsWith(char const* text) const {
    CTextIterator it(text);
    return endsWithIt(it);
}

bool CString::endsWithNoCase(char const* text) const {
    CTextIterator it(text);
    return endsWithNoCaseIt(it);
}

// A wide suffix has to be counted before its place in this string is known, so it is walked once
// more than a char text.
bool CString::endsWith(wchar_t const* text) const {
    CTextIterator it(text);
    return endsWithIt(it);
}

bool CString::endsWithNoCase(wchar_t const* text) const {
    CTextIterator it(text);
    return endsWithNoCaseIt(it);
}

} // namespace zuvo
