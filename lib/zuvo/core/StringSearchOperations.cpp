// The public finds, reverse finds and counts: each overload hands its text,
// character or set to the search of one character, string or set.
#include "zuvo/core/StringObject.h"

namespace zuvo {

// Each overload turns its arguments into what a shared worker takes and hands the result back, so
// no scanning happens here. An int start goes through indexToPos first, while an IString__Pos
// start goes on as it is. Single texts are wrapped in a CTextIterator and character sets in a
// CAnyOfCharsIterator, whereas single characters and string sets go to their workers unwrapped.
// The bool at the end of each worker call chooses the comparison: true heeds case, false ignores
// it. The token methods of the class call some of the same workers, so a change in one of those
// shows up there too.
int CString::find(IString const& text, int start) const {
    CTextIterator it(text);
    // The start is converted first because the worker goes by position, which pairs a character
    // index with a byte offset. With two bytes per character, index 3 goes with byte 6. The result
    // leaves through rememberPos, as in the other int forms of a single forward find; the any-of
    // and reverse forms read charIndex instead.
    return rememberPos(findIt(it, indexToPos(start), true));
}

// Gives back the whole position, byte offset included, so it can go on to slice without a
// conversion. A charIndex of -1 means no match, and slice takes that same value as the end of the
// string.
IString__Pos CString::find(IString const& text, IString__Pos start) const {
    CTextIterator it(text);
    return findIt(it, start, true);
}

// Differs from find only in the last argument. For "ab" in "xABab", find from the start gives 3
// and this gives 1.
int CString::findNoCase(IString const& text, int start) const {
    CTextIterator it(text);
    return rememberPos(findIt(it, indexToPos(start), false));
}

// A found position passed straight back as the start meets the same match again. To go on, move
// past it first, as the token code does with posAdd(found, separatorChars).
IString__Pos CString::findNoCase(IString const& text, IString__Pos start) const {
    CTextIterator it(text);
    return findIt(it, start, false);
}

// A bare pointer brings no length, so the text has to end at its terminating zero. One with a zero
// inside it is cut short there.
int CString::find(char const* text, int start) const {
    CTextIterator it(text);
    return rememberPos(findIt(it, indexToPos(start), true));
}

IString__Pos CString::find(char const* text, IString__Pos start) const {
    CTextIterator it(text);
    return findIt(it, start, true);
}

int CString::findNoCase(char const* text, int start) const {
    CTextIterator it(text);
    return rememberPos(findIt(it, indexToPos(start), false));
}

IString__Pos CString::findNoCase(char const* text, IString__Pos start) const {
    CTextIterator it(text);
    return findIt(it, start, false);
}

// The pointer type picks the CTextIterator constructor, so wide text must keep its type on the way
// in. A wchar_t has 2 bytes on Windows and 4 on Linux, yet the result still counts characters of
// this string.
int CString::find(wchar_t const* text, int start) const {
    CTextIterator it(text);
    return rememberPos(findIt(it, indexToPos(start), true));
}

IString__Pos CString::find(wchar_t const* text, IString__Pos start) const {
    CTextIterator it(text);
    return findIt(it, start, true);
}

int CString::findNoCase(wchar_t const* text, int start) const {
    CTextIterator it(text);
    return rememberPos(findIt(it, indexToPos(start), false));
}

IString__Pos CString::findNoCase(wchar_t const* text, IString__Pos start) const {
    CTextIterator it(text);
    return findIt(it, start, false);
}

// One character needs no iterator and goes to findChar by value. The parameter is unsigned, so a
// plain char holding -23 would arrive as 4294967273; a caller with such bytes has to widen them
// through unsigned char.
int CString::find(unsigned int c, int start) const {
    return rememberPos(findChar(c, indexToPos(start), true));
}

IString__Pos CString::find(unsigned int c, IString__Pos start) const {
    return findChar(c, start, true);
}

// In "Hay hay" a search for 'h' from the start gives 0 here and 4 with find.
int CString::findNoCase(unsigned int c, int start) const {
    return rememberPos(findChar(c, indexToPos(start), false));
}

IString__Pos CString::findNoCase(unsigned int c, IString__Pos start) const {
    return findChar(c, start, false);
}

// Gives the nearest character that belongs to the set, whatever its place in the set. The token
// code depends on this: it cuts at the position found, and a farther hit would leave a separator
// inside the token.
int CString::findAnyOf(IString__TParams<unsigned int> const& set, int start, int* member) const {
    CAnyOfCharsIterator it(set);
    // The byte offset is dropped here, so a caller that wants to slice at the hit is better served
    // by the IString__Pos form. member is handed on untested; nextSliceToAnyOf_Chars_It also
    // passes on a pointer that may be null, so findAnyOfIt has to accept null.
    return findAnyOfIt(it, indexToPos(start), member, true).charIndex;
}

IString__Pos CString::findAnyOf(IString__TParams<unsigned int> const& set, IString__Pos start,
                                int* member) const {
    CAnyOfCharsIterator it(set);
    return findAnyOfIt(it, start, member, true);
}

// Ignoring case can change which member is hit, not just where. With 'b' and 'A' as the set and
// "cab" as the text, the exact search stops at 2 on 'b', this one at 1 on 'A'.
int CString::findAnyOfNoCase(IString__TParams<unsigned int> const& set, int start, int* member) const {
    CAnyOfCharsIterator it(set);
    return findAnyOfIt(it, indexToPos(start), member, false).charIndex;
}

IString__Pos CString::findAnyOfNoCase(IString__TParams<unsigned int> const& set, IString__Pos start,
                                      int* member) const {
    CAnyOfCharsIterator it(set);
    return findAnyOfIt(it, start, member, false);
}

int CString::findAnyOf(IString__TParams<char> const& set, int start, int* member) const {
    CAnyOfCharsIterator it(set);
    return findAnyOfIt(it, indexToPos(start), member, true).charIndex;
}

IString__Pos CString::findAnyOf(IString__TParams<char> const& set, IString__Pos start, int* member) const {
    CAnyOfCharsIterator it(set);
    return findAnyOfIt(it, start, member, true);
}

int CString::findAnyOfNoCase(IString__TParams<char> const& set, int start, int* member) const {
    CAnyOfCharsIterator it(set);
    return findAnyOfIt(it, indexToPos(start), member, false).charIndex;
}

IString__Pos CString::findAnyOfNoCase(IString__TParams<char> const& set, IString__Pos start,
                                      int* member) const {
    CAnyOfCharsIterator it(set);
    return findAnyOfIt(it, start, member, false);
}

// An item is one wchar_t, and on Windows a character above 0xFFFF takes two of those. The unsigned
// int form has room for such a character in a single item.
int CString::findAnyOf(IString__TParams<wchar_t> const& set, int start, int* member) const {
    CAnyOfCharsIterator it(set);
    return findAnyOfIt(it, indexToPos(start), member, true).charIndex;
}

IString__Pos CString::findAnyOf(IString__TParams<wchar_t> const& set, IString__Pos start, int* member) const {
    CAnyOfCharsIterator it(set);
    return findAnyOfIt(it, start, member, true);
}

int CString::findAnyOfNoCase(IString__TParams<wchar_t> const& set, int start, int* member) const {
    CAnyOfCharsIterator it(set);
    return findAnyOfIt(it, indexToPos(start), member, false).charIndex;
}

IString__Pos CString::findAnyOfNoCase(IString__TParams<wchar_t> const& set, IString__Pos start,
                                      int* member) const {
    CAnyOfCharsIterator it(set);
    return findAnyOfIt(it, start, member, false);
}

// The set goes on without an iterator, since its members can differ in length and each is a text
// of its own; nextSliceToAnyOf_Strings likewise builds a CTextIterator for one set.items[k] at a
// time.
int CString::findAnyOf(IString__TPtrParams<PC<IString> > const& set, int start, int* member) const {
    return findAnyOfStrings(set, indexToPos(start), member, true).charIndex;
}

// The value stored through member is an index into set.items. With "lo" and "he" as the set and
// "hello" as the text, the hit is at 0 and the index is 1. The position does not tell how long the
// match is, so a caller who wants to step past it needs the index as well.
IString__Pos CString::findAnyOf(IString__TPtrParams<PC<IString> > const& set, IString__Pos start,
                                int* member) const {
    return findAnyOfStrings(set, start, member, true);
}

int CString::findAnyOfNoCase(IString__TPtrParams<PC<IString> > const& set, int start, int* member) const {
    return findAnyOfStrings(set, indexToPos(start), member, false).charIndex;
}

IString__Pos CString::findAnyOfNoCase(IString__TPtrParams<PC<IString> > const& set, IString__Pos start,
                                      int* member) const {
    return findAnyOfStrings(set, start, member, false);
}

// The items are bare pointers, so the texts behind them must stay valid until the call returns.
// The result is a plain number and does not refer to them afterwards.
int CString::findAnyOf(IString__TPtrParams<char const*> const& set, int start, int* member) const {
    return findAnyOfStrings(set, indexToPos(start), member, true).charIndex;
}

IString__Pos CString::findAnyOf(IString__TPtrParams<char const*> const& set, IString__Pos start,
                                int* member) const {
    return findAnyOfStrings(set, start, member, true);
}

int CString::findAnyOfNoCase(IString__TPtrParams<char const*> const& set, int start, int* member) const {
    return findAnyOfStrings(set, indexToPos(start), member, false).charIndex;
}

IString__Pos CString::findAnyOfNoCase(IString__TPtrParams<char const*> const& set, IString__Pos start,
                                      int* member) const {
    return findAnyOfStrings(set, start, member, false);
}

int CString::findAnyOf(IString__TPtrParams<wchar_t const*> const& set, int start, int* member) const {
    return findAnyOfStrings(set, indexToPos(start), member, true).charIndex;
}

IString__Pos CString::findAnyOf(IString__TPtrParams<wchar_t const*> const& set, IString__Pos start,
                                int* member) const {
    return findAnyOfStrings(set, start, member, true);
}

int CString::findAnyOfNoCase(IString__TPtrParams<wchar_t const*> const& set, int start, int* member) const {
    return findAnyOfStrings(set, indexToPos(start), member, false).charIndex;
}

IString__Pos CString::findAnyOfNoCase(IString__TPtrParams<wchar_t const*> const& set, IString__Pos start,
                                      int* member) const {
    return findAnyOfStrings(set, start, member, false);
}

// Searches towards the beginning, so the last occurrence comes first: in "a/b/c" a search for '/'
// from the end gives 3, where find from the start gives 1.
int CString::reverseFind(unsigned int c, int start) const {
    return reverseFindChar(c, indexToPos(start), true).charIndex;
}

// The hit can serve as the end of a slice, which leaves out the character found: in "a/b/c" the
// slice from the start to the last '/' is "a/b". Test charIndex for -1 first, or a miss gives the
// whole string.
IString__Pos CString::reverseFind(unsigned int c, IString__Pos start) const {
    return reverseFindChar(c, start, true);
}

int CString::reverseFindNoCase(unsigned int c, int start) const {
    return reverseFindChar(c, indexToPos(start), false).charIndex;
}

IString__Pos CString::reverseFindNoCase(unsigned int c, IString__Pos start) const {
    return reverseFindChar(c, start, false);
}

int CString::reverseFind(IString const& text, int start) const {
    CTextIterator it(text);
    return reverseFindIt(it, indexToPos(start), true).charIndex;
}

IString__Pos CString::reverseFind(IString const& text, IString__Pos start) const {
    CTextIterator it(text);
    return reverseFindIt(it, start, true);
}

// Direction and case are chosen separately: the name of the worker sets the one, the flag the
// other. A wrong flag still compiles, so check both when copying one of these bodies.
int CString::reverseFindNoCase(IString const& text, int start) const {
    CTextIterator it(text);
    return reverseFindIt(it, indexToPos(start), false).charIndex;
}

IString__Pos CString::reverseFindNoCase(IString const& text, IString__Pos start) const {
    CTextIterator it(text);
    return reverseFindIt(it, start, false);
}

int CString::reverseFind(char const* text, int start) const {
    CTextIterator it(text);
    return reverseFindIt(it, indexToPos(start), true).charIndex;
}

IString__Pos CString::reverseFind(char const* text, IString__Pos start) const {
    CTextIterator it(text);
    return reverseFindIt(it, start, true);
}

int CString::reverseFindNoCase(char const* text, int start) const {
    CTextIterator it(text);
    return reverseFindIt(it, indexToPos(start), false).charIndex;
}

IString__Pos CString::reverseFindNoCase(char const* text, IString__Pos start) const {
    CTextIterator it(text);
    return reverseFindIt(it, start, false);
}

int CString::reverseFind(wchar_t const* text, int start) const {
    CTextIterator it(text);
    return reverseFindIt(it, indexToPos(start), true).charIndex;
}

IString__Pos CString::reverseFind(wchar_t const* text, IString__Pos start) const {
    CTextIterator it(text);
    return reverseFindIt(it, start, true);
}

int CString::reverseFindNoCase(wchar_t const* text, int start) const {
    CTextIterator it(text);
    return reverseFindIt(it, indexToPos(start), false).charIndex;
}

IString__Pos CString::reverseFindNoCase(wchar_t const* text, IString__Pos start) const {
    CTextIterator it(text);
    return reverseFindIt(it, start, false);
}

// Nearest here means nearest to the start position going backwards. With ',' and ';' as the set, a
// search of "a,b;c" from the end stops at 3, a forward one from the beginning at 1.
int CString::reverseFindAnyOf(IString__TParams<unsigned int> const& set, int start, int* member) const {
    CAnyOfCharsIterator it(set);
    return reverseFindAnyOfIt(it, indexToPos(start), member, true).charIndex;
}

IString__Pos CString::reverseFindAnyOf(IString__TParams<unsigned int> const& set, IString__Pos start,
                                       int* member) const {
    CAnyOfCharsIterator it(set);
    return reverseFindAnyOfIt(it, start, member, true);
}

int CString::reverseFindAnyOfNoCase(IString__TParams<unsigned int> const& set, int start, int* member) const {
    CAnyOfCharsIterator it(set);
    return reverseFindAnyOfIt(it, indexToPos(start), member, false).charIndex;
}

IString__Pos CString::reverseFindAnyOfNoCase(IString__TParams<unsigned int> const& set, IString__Pos start,
                                             int* member) const {
    CAnyOfCharsIterator it(set);
    return reverseFindAnyOfIt(it, start, member, false);
}

// The items are single characters, not a text: 'a' and 'b' as the set match either letter. To look
// for the sequence "ab", use reverseFind.
int CString::reverseFindAnyOf(IString__TParams<char> const& set, int start, int* member) const {
    CAnyOfCharsIterator it(set);
    return reverseFindAnyOfIt(it, indexToPos(start), member, true).charIndex;
}

IString__Pos CString::reverseFindAnyOf(IString__TParams<char> const& set, IString__Pos start,
                                       int* member) const {
    CAnyOfCharsIterator it(set);
    return reverseFindAnyOfIt(it, start, member, true);
}

int CString::reverseFindAnyOfNoCase(IString__TParams<char> const& set, int start, int* member) const {
    CAnyOfCharsIterator it(set);
    return reverseFindAnyOfIt(it, indexToPos(start), member, false).charIndex;
}

IString__Pos CString::reverseFindAnyOfNoCase(IString__TParams<char> const& set, IString__Pos start,
                                             int* member) const {
    CAnyOfCharsIterator it(set);
    return reverseFindAnyOfIt(it, start, member, false);
}

int CString::reverseFindAnyOf(IString__TParams<wchar_t> const& set, int start, int* member) const {
    CAnyOfCharsIterator it(set);
    return reverseFindAnyOfIt(it, indexToPos(start), member, true).charIndex;
}

IString__Pos CString::reverseFindAnyOf(IString__TParams<wchar_t> const& set, IString__Pos start,
                                       int* member) const {
    CAnyOfCharsIterator it(set);
    return reverseFindAnyOfIt(it, start, member, true);
}

int CString::reverseFindAnyOfNoCase(IString__TParams<wchar_t> const& set, int start, int* member) const {
    CAnyOfCharsIterator it(set);
    return reverseFindAnyOfIt(it, indexToPos(start), member, false).charIndex;
}

IString__Pos CString::reverseFindAnyOfNoCase(IString__TParams<wchar_t> const& set, IString__Pos start,
                                             int* member) const {
    CAnyOfCharsIterator it(set);
    return reverseFindAnyOfIt(it, start, member, false);
}

// A member has to match in full, not by one of its characters. With "//" as the only member, a
// lone '/' is passed over.
int CString::reverseFindAnyOf(IString__TPtrParams<PC<IString> > const& set, int start, int* member) const {
    return reverseFindAnyOfStrings(set, indexToPos(start), member, true).charIndex;
}

IString__Pos CString::reverseFindAnyOf(IString__TPtrParams<PC<IString> > const& set, IString__Pos start,
                                       int* member) const {
    return reverseFindAnyOfStrings(set, start, member, true);
}

int CString::reverseFindAnyOfNoCase(IString__TPtrParams<PC<IString> > const& set, int start,
                                    int* member) const {
    return reverseFindAnyOfStrings(set, indexToPos(start), member, false).charIndex;
}

IString__Pos CString::reverseFindAnyOfNoCase(IString__TPtrParams<PC<IString> > const& set,
                                             IString__Pos start, int* member) const {
    return reverseFindAnyOfStrings(set, start, member, false);
}

int CString::reverseFindAnyOf(IString__TPtrParams<char const*> const& set, int start, int* member) const {
    return reverseFindAnyOfStrings(set, indexToPos(start), member, true).charIndex;
}

IString__Pos CString::reverseFindAnyOf(IString__TPtrParams<char const*> const& set, IString__Pos start,
                                       int* member) const {
    return reverseFindAnyOfStrings(set, start, member, true);
}

int CString::reverseFindAnyOfNoCase(IString__TPtrParams<char const*> const& set, int start,
                                    int* member) const {
    return reverseFindAnyOfStrings(set, indexToPos(start), member, false).charIndex;
}

IString__Pos CString::reverseFindAnyOfNoCase(IString__TPtrParams<char const*> const& set, IString__Pos start,
                                             int* member) const {
    return reverseFindAnyOfStrings(set, start, member, false);
}

// Narrow and wide strings cannot be mixed in one set, because the template argument fixes the type
// of its items.
int CString::reverseFindAnyOf(IString__TPtrParams<wchar_t const*> const& set, int start, int* member) const {
    return reverseFindAnyOfStrings(set, indexToPos(start), member, true).charIndex;
}

IString__Pos CString::reverseFindAnyOf(IString__TPtrParams<wchar_t const*> const& set, IString__Pos start,
                                       int* member) const {
    return reverseFindAnyOfStrings(set, start, member, true);
}

int CString::reverseFindAnyOfNoCase(IString__TPtrParams<wchar_t const*> const& set, int start,
                                    int* member) const {
    return reverseFindAnyOfStrings(set, indexToPos(start), member, false).charIndex;
}

IString__Pos CString::reverseFindAnyOfNoCase(IString__TPtrParams<wchar_t const*> const& set,
                                             IString__Pos start, int* member) const {
    return reverseFindAnyOfStrings(set, start, member, false);
}

// A count covers the whole string and gives a plain number, so there is no start to convert and no
// IString__Pos form. "Banana" holds 'a' three times and 'b' not at all; countNoCase finds one 'b'.
int CString::count(unsigned int c) const {
    return countChar(c, true);
}

int CString::countNoCase(unsigned int c) const {
    return countChar(c, false);
}

// Counts occurrences of the text as a whole, not of its characters: "ab" occurs 3 times in
// "ababab".
int CString::count(IString const& text) const {
    CTextIterator it(text);
    return countIt(it, true);
}

int CString::countNoCase(IString const& text) const {
    CTextIterator it(text);
    return countIt(it, false);
}

int CString::count(char const* text) const {
    CTextIterator it(text);
    return countIt(it, true);
}

int CString::countNoCase(char const* text) const {
    CTextIterator it(text);
    return countIt(it, false);
}

int CString::count(wchar_t const* text) const {
    CTextIterator it(text);
    return countIt(it, true);
}

int CString::countNoCase(wchar_t const* text) const {
    CTextIterator it(text);
    return countIt(it, false);
}

// Gives one total for the set and no number per member: 'a' and 'b' together occur 4 times in
// "cabbage", twice each. For separate numbers, call count once for each character.
int CString::countAnyOf(IString__TParams<unsigned int> const& set) const {
    CAnyOfCharsIterator it(set);
    return countAnyOf_Chars_It(it, true);
}

int CString::countAnyOfNoCase(IString__TParams<unsigned int> const& set) const {
    CAnyOfCharsIterator it(set);
    return countAnyOf_Chars_It(it, false);
}

int CString::countAnyOf(IString__TParams<char> const& set) const {
    CAnyOfCharsIterator it(set);
    return countAnyOf_Chars_It(it, true);
}

int CString::countAnyOfNoCase(IString__TParams<char> const& set) const {
    CAnyOfCharsIterator it(set);
    return countAnyOf_Chars_It(it, false);
}

int CString::countAnyOf(IString__TParams<wchar_t> const& set) const {
    CAnyOfCharsIterator it(set);
    return countAnyOf_Chars_It(it, true);
}

int CString::countAnyOfNoCase(IString__TParams<wchar_t> const& set) const {
    CAnyOfCharsIterator it(set);
    return countAnyOf_Chars_It(it, false);
}

// There is no member argument as in findAnyOf, because a total has no single member to name.
int CString::countAnyOf(IString__TPtrParams<PC<IString> > const& set) const {
    return countAnyOf_Strings(set, true);
}

int CString::countAnyOfNoCase(IString__TPtrParams<PC<IString> > const& set) const {
    return countAnyOf_Strings(set, false);
}

int CString::countAnyOf(IString__TPtrParams<char const*> const& set) const {
    return countAnyOf_Strings(set, true);
}

int CString::countAnyOfNoCase(IString__TPtrParams<char const*> const& set) const {
    return countAnyOf_Strings(set, false);
}

int CString::countAnyOf(IString__TPtrParams<wchar_t const*> const& set) const {
    return countAnyOf_Strings(set, true);
}

int CString::countAnyOfNoCase(IString__TPtrParams<wchar_t const*> const& set) const {
    return countAnyOf_Strings(set, false);
}

} // namespace zuvo
