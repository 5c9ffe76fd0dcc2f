// Slices, tokens and trimmed strings: pieces that share their parent's bytes.
#include "zuvo/core/StringObject.h"

namespace zuvo {

namespace {

// What trimming gives when no character is left: a Latin-1 string over no bytes.
PCT<IString> emptyTrimResult() {
    // Static, because a string made with DataRefer goes on using this address after the return.
    // The length passed is 0, so the single zero byte is not part of the text.
    static char const g_EmptyText[1] = {0};
    return PCT<IString>(new CString(g_EmptyText, 0, CString::DataRefer), CAdoptRef());
}

} // namespace

// ================================================================ slices

PCT<IString> CString::slice(IString__Pos start, IString__Pos end) const {
    // Positions outside the string are clamped to it; a start after the end gives
    // an empty slice there.
    IString__Pos from = start.charIndex < -1 ? PosStart : clampPos(start);
    // Only values below -1 are moved to the start. -1 itself goes to clampPos and stands for the
    // end, which lets PosEnd and the result of a failed find serve as the end of a slice.
    IString__Pos to = end.charIndex < -1 ? PosStart : clampPos(end);
    // Characters and bytes are both checked so that neither length below can turn negative. With
    // start 5 and end 3, to becomes 5 and both lengths are 0.
    if (to.charIndex < from.charIndex || to.byteOffset < from.byteOffset) to = from;
    // The slice points into this string's buffer, so it is given this as the owner of those bytes.
    // With two bytes per character, a slice from character 1 to 4 starts at byte 2 and has 6 bytes
    // and 3 characters.
    return newObj<CStringSlice>(data + from.byteOffset, to.byteOffset - from.byteOffset,
                                to.charIndex - from.charIndex, encoding, this);
}

// ================================================================ tokens

PCT<IString> CString::nextSliceTo_Char(IString__Pos& pos, unsigned int separator,
                                       bool caseSensitive) const {
    // At the end (or beyond it) the string is used up.
    if (pos.charIndex == -1 || pos.charIndex > charCount) return PCT<IString>();
    IString__Pos tokenStart = pos.charIndex < 0 ? PosStart : clampPos(pos);
    IString__Pos found = findChar(separator, tokenStart, caseSensitive);
    // A slice leaves out its end, so the separator at found is not part of the token. When nothing
    // was found, the -1 makes the slice run to the end.
    PCT<IString> token = slice(tokenStart, found);
    // PosEnd makes the next call return null, which ends the caller's loop. Otherwise one
    // character is skipped: in "a,b" the comma is at 1, so the next token starts at 2. Without the
    // step, the next call would meet the same comma again and give empty tokens for ever.
    pos = found.charIndex == -1 ? PosEnd : posAdd(found, 1);
    return token;
}

PCT<IString> CString::nextSliceTo_It(IString__Pos& pos, CStringDataIterator& separator,
                                     bool caseSensitive) const {
    // An index equal to charCount still passes, so an empty string gives one empty token before
    // the null that ends the loop.
    if (pos.charIndex == -1 || pos.charIndex > charCount) return PCT<IString>();
    IString__Pos tokenStart = pos.charIndex < 0 ? PosStart : clampPos(pos);
    int separatorChars = separator.ensureIterateCharCountInitialized();
    // An empty separator separates nothing: the rest is one token.
    IString__Pos found = separatorChars == 0 ? PosNone : findIt(separator, tokenStart, caseSensitive);
    PCT<IString> token = slice(tokenStart, found);
    // In "a--b" with "--" the hit is at 1 and the next token starts at 3. The step is the
    // separator's own length, so a match that ignores case has to have as many characters as the
    // separator.
    pos = found.charIndex == -1 ? PosEnd : posAdd(found, separatorChars);
    return token;
}

PCT<IString> CString::nextSliceToAnyOf_Chars_It(IString__Pos& pos, CStringDataIterator& set, int* member,
                                                bool caseSensitive) const {
    if (pos.charIndex == -1 || pos.charIndex > charCount) {
        // Overwrites the index left by the previous call, so that no separator seems to belong to
        // this null result.
        if (member) *member = -1;
        return PCT<IString>();
    }
    IString__Pos tokenStart = pos.charIndex < 0 ? PosStart : clampPos(pos);
    IString__Pos found = findAnyOfIt(set, tokenStart, member, caseSensitive);
    PCT<IString> token = slice(tokenStart, found);
    pos = found.charIndex == -1 ? PosEnd : posAdd(found, 1);
    return token;
}

// Members may differ in length, so the step past a separator depends on which one matched. With
// "," and "--" as the set, "a--b,c" gives "a" with member 1 and goes on at 3, then "b" with member
// 0 and goes on at 5, then "c" with member -1.
template <class P>
PCT<IString> CString::nextSliceToAnyOf_Strings(IString__Pos& pos, P const& set, int* member,
                                               bool caseSensitive) const {
    if (pos.charIndex == -1 || pos.charIndex > charCount) {
        if (member) *member = -1;
        return PCT<IString>();
    }
    IString__Pos tokenStart = pos.charIndex < 0 ? PosStart : clampPos(pos);
    // A local index is used because the length lookup needs it even when the caller passes no
    // member, and because it may be reset before it is reported.
    int k = -1;
    IString__Pos found = findAnyOfStrings(set, tokenStart, &k, caseSensitive);
    int separatorChars = 0;
    if (k >= 0) {
        CTextIterator separator(set.items[k]);
        separatorChars = separator.ensureIterateCharCountInitialized();
        // An empty member separates nothing: the rest is one token.
        if (separatorChars == 0) {
            // Clearing both makes the slice run to the end, pos become PosEnd and the caller see
            // -1. With a step of 0, a hit at tokenStart would leave pos where it is and the
            // caller's loop would not end.
            found = PosNone;
            k = -1;
        }
    }
    PCT<IString> token = slice(tokenStart, found);
    pos = found.charIndex == -1 ? PosEnd : posAdd(found, separatorChars);
    if (member) *member = k;
    return token;
}

// ================================================================ trimming

template <class T>
PCT<IString> CString::cloneTrim_Impl(T& what, bool trimLeft, bool trimRight, bool caseSensitive) const {
    IString__Pos start = PosStart;
    IString__Pos end = PosEnd;
    if (trimLeft) {
        // The first character to keep is the first one that does not match. In "xaxbx" with 'x'
        // the start is 1, and the 'x' in the middle stays.
        start = findOtherThan(what, caseSensitive);
        // An empty string ends here too. Unlike a slice, this result has no tie to the trimmed
        // string.
        if (start.charIndex == -1) return emptyTrimResult();
    }
    if (trimRight) {
        // When both sides are trimmed, what is used a second time, so this search must not depend
        // on where the first one left an iterator.
        IString__Pos last = reverseFindOtherThan(what, caseSensitive);
        if (last.charIndex == -1) return emptyTrimResult();
        // Steps past the last character to keep, since a slice excludes its end. In "xaxbx" that
        // character is at 3, so end is 4 and trimming both sides gives "axb".
        end = posAdd(last, 1);
    }
    return slice(start, end);
}

// ================================================================ operations

PCT<IString> CString::slice(int start, int end) const {
    return slice(indexToPos(start), indexToPos(end));
}

// pos carries the whole state of the loop: begin with PosStart and call until null comes back. The
// separator may change between calls, so "k=v;x" can be read up to '=' and then up to ';', giving
// "k" and "v". Use pos only with the string it came from, as it holds a byte offset.
PCT<IString> CString::nextSliceTo(IString__Pos& pos, unsigned int separator) const {
    return nextSliceTo_Char(pos, separator, true);
}

PCT<IString> CString::nextSliceToNoCase(IString__Pos& pos, unsigned int separator) const {
    return nextSliceTo_Char(pos, separator, false);
}

PCT<IString> CString::nextSliceTo(IString__Pos& pos, IString const& separator) const {
    CTextIterator it(separator);
    return nextSliceTo_It(pos, it, true);
}

PCT<IString> CString::nextSliceToNoCase(IString__Pos& pos, IString const& separator) const {
    CTextIterator it(separator);
    return nextSliceTo_It(pos, it, false);
}

PCT<IString> CString::nextSliceTo(IString__Pos& pos, char const* separator) const {
    CTextIterator it(separator);
    return nextSliceTo_It(pos, it, true);
}

PCT<IString> CString::nextSliceToNoCase(IString__Pos& pos, char const* separator) const {
    CTextIterator it(separator);
    return nextSliceTo_It(pos, it, false);
}

PCT<IString> CString::nextSliceTo(IString__Pos& pos, wchar_t const* separator) const {
    CTextIterator it(separator);
    return nextSliceTo_It(pos, it, true);
}

PCT<IString> CString::nextSliceToNoCase(IString__Pos& pos, wchar_t const* separator) const {
    CTextIterator it(separator);
    return nextSliceTo_It(pos, it, false);
}

PCT<IString> CString::nextSliceToAnyOf(IString__Pos& pos, IString__TParams<unsigned int> const& set,
                                       int* member) const {
    CAnyOfCharsIterator it(set);
    return nextSliceToAnyOf_Chars_It(pos, it, member, true);
}

PCT<IString> CString::nextSliceToAnyOfNoCase(IString__Pos& pos, IString__TParams<unsigned int> const& set,
                                             int* member) const {
    CAnyOfCharsIterator it(set);
    return nextSliceToAnyOf_Chars_It(pos, it, member, false);
}

PCT<IString> CString::nextSliceToAnyOf(IString__Pos& pos, IString__TParams<char> const& set,
                                       int* member) const {
    CAnyOfCharsIterator it(set);
    return nextSliceToAnyOf_Chars_It(pos, it, member, true);
}

PCT<IString> CString::nextSliceToAnyOfNoCase(IString__Pos& pos, IString__TParams<char> const& set,
                                             int* member) const {
    CAnyOfCharsIterator it(set);
    return nextSliceToAnyOf_Chars_It(pos, it, member, false);
}

PCT<IString> CString::nextSliceToAnyOf(IString__Pos& pos, IString__TParams<wchar_t> const& set,
                                       int* member) const {
    CAnyOfCharsIterator it(set);
    return nextSliceToAnyOf_Chars_It(pos, it, member, true);
}

PCT<IString> CString::nextSliceToAnyOfNoCase(IString__Pos& pos, IString__TParams<wchar_t> const& set,
                                             int* member) const {
    CAnyOfCharsIterator it(set);
    return nextSliceToAnyOf_Chars_It(pos, it, member, false);
}

PCT<IString> CString::nextSliceToAnyOf(IString__Pos& pos, IString__TPtrParams<PC<IString> > const& set,
                                       int* member) const {
    return nextSliceToAnyOf_Strings(pos, set, member, true);
}

PCT<IString> CString::nextSliceToAnyOfNoCase(IString__Pos& pos, IString__TPtrParams<PC<IString> > const& set,
                                             int* member) const {
    return nextSliceToAnyOf_Strings(pos, set, member, false);
}

PCT<IString> CString::nextSliceToAnyOf(IString__Pos& pos, IString__TPtrParams<char const*> const& set,
                                       int* member) const {
    return nextSliceToAnyOf_Strings(pos, set, member, true);
}

PCT<IString> CString::nextSliceToAnyOfNoCase(IString__Pos& pos, IString__TPtrParams<char const*> const& set,
                                             int* member) const {
    return nextSliceToAnyOf_Strings(pos, set, member, false);
}

PCT<IString> CString::nextSliceToAnyOf(IString__Pos& pos, IString__TPtrParams<wchar_t const*> const& set,
                                       int* member) const {
    return nextSliceToAnyOf_Strings(pos, set, member, true);
}

PCT<IString> CString::nextSliceToAnyOfNoCase(IString__Pos& pos,
                                             IString__TPtrParams<wchar_t const*> const& set,
                                             int* member) const {
    return nextSliceToAnyOf_Strings(pos, set, member, false);
}

// T& needs a named variable to bind to, which the parameter c is; T is unsigned int here and
// CAnyOfCharsIterator in the set forms. The flags are left, right and case-sensitive, and a swap
// of them still compiles.
PCT<IString> CString::cloneTrim(unsigned int c) const {
    return cloneTrim_Impl(c, true, true, true);
}

// From "XabxX" with 'x' this leaves "ab", while cloneTrim keeps all five characters because the
// outer letters are capitals.
PCT<IString> CString::cloneTrimNoCase(unsigned int c) const {
    return cloneTrim_Impl(c, true, true, false);
}

PCT<IString> CString::cloneTrimLeft(unsigned int c) const {
    return cloneTrim_Impl(c, true, false, true);
}

PCT<IString> CString::cloneTrimLeftNoCase(unsigned int c) const {
    return cloneTrim_Impl(c, true, false, false);
}

// In "xaxbx" only the closing 'x' goes, which leaves "xaxb".
PCT<IString> CString::cloneTrimRight(unsigned int c) const {
    return cloneTrim_Impl(c, false, true, true);
}

PCT<IString> CString::cloneTrimRightNoCase(unsigned int c) const {
    return cloneTrim_Impl(c, false, true, false);
}

// Any mix of members is taken off the ends. With space and tab as the set, a text of space, tab,
// 'a', 'b', space gives start 2 and end 4, so "ab" is left.
PCT<IString> CString::cloneTrimAnyOf(IString__TParams<unsigned int> const& set) const {
    CAnyOfCharsIterator it(set);
    return cloneTrim_Impl(it, true, true, true);
}

PCT<IString> CString::cloneTrimAnyOfNoCase(IString__TParams<unsigned int> const& set) const {
    CAnyOfCharsIterator it(set);
    return cloneTrim_Impl(it, true, true, false);
}

PCT<IString> CString::cloneTrimAnyOfLeft(IString__TParams<unsigned int> const& set) const {
    CAnyOfCharsIterator it(set);
    return cloneTrim_Impl(it, true, false, true);
}

PCT<IString> CString::cloneTrimAnyOfLeftNoCase(IString__TParams<unsigned int> const& set) const {
    CAnyOfCharsIterator it(set);
    return cloneTrim_Impl(it, true, false, false);
}

PCT<IString> CString::cloneTrimAnyOfRight(IString__TParams<unsigned int> const& set) const {
    CAnyOfCharsIterator it(set);
    return cloneTrim_Impl(it, false, true, true);
}

PCT<IString> CString::cloneTrimAnyOfRightNoCase(IString__TParams<unsigned int> const& set) const {
    CAnyOfCharsIterator it(set);
    return cloneTrim_Impl(it, false, true, false);
}

// When neither end has anything to trim, the result is still a new slice, over the whole string.
PCT<IString> CString::cloneTrimAnyOf(IString__TParams<char> const& set) const {
    CAnyOfCharsIterator it(set);
    return cloneTrim_Impl(it, true, true, true);
}

PCT<IString> CString::cloneTrimAnyOfNoCase(IString__TParams<char> const& set) const {
    CAnyOfCharsIterator it(set);
    return cloneTrim_Impl(it, true, true, false);
}

PCT<IString> CString::cloneTrimAnyOfLeft(IString__TParams<char> const& set) const {
    CAnyOfCharsIterator it(set);
    return cloneTrim_Impl(it, true, false, true);
}

PCT<IString> CString::cloneTrimAnyOfLeftNoCase(IString__TParams<char> const& set) const {
    CAnyOfCharsIterator it(set);
    return cloneTrim_Impl(it, true, false, false);
}

PCT<IString> CString::cloneTrimAnyOfRight(IString__TParams<char> const& set) const {
    CAnyOfCharsIterator it(set);
    return cloneTrim_Impl(it, false, true, true);
}

PCT<IString> CString::cloneTrimAnyOfRightNoCase(IString__TParams<char> const& set) const {
    CAnyOfCharsIterator it(set);
    return cloneTrim_Impl(it, false, true, false);
}

PCT<IString> CString::cloneTrimAnyOf(IString__TParams<wchar_t> const& set) const {
    CAnyOfCharsIterator it(set);
    return cloneTrim_Impl(it, true, true, true);
}

PCT<IString> CString::cloneTrimAnyOfNoCase(IString__TParams<wchar_t> const& set) const {
    CAnyOfCharsIterator it(set);
    return cloneTrim_Impl(it, true, true, false);
}

PCT<IString> CString::cloneTrimAnyOfLeft(IString__TParams<wchar_t> const& set) const {
    CAnyOfCharsIterator it(set);
    return cloneTrim_Impl(it, true, false, true);
}

PCT<IString> CString::cloneTrimAnyOfLeftNoCase(IString__TParams<wchar_t> const& set) const {
    CAnyOfCharsIterator it(set);
    return cloneTrim_Impl(it, true, false, false);
}

PCT<IString> CString::cloneTrimAnyOfRight(IString__TParams<wchar_t> const& set) const {
    CAnyOfCharsIterator it(set);
    return cloneTrim_Impl(it, false, true, true);
}

PCT<IString> CString::cloneTrimAnyOfRightNoCase(IString__TParams<wchar_t> const& set) const {
    CAnyOfCharsIterator it(set);
    return cloneTrim_Impl(it, false, true, false);
}

} // namespace zuvo
