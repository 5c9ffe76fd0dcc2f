// Immutable string objects and the String value handle.
#ifndef ZUVO_STRING_H
#define ZUVO_STRING_H

#include <type_traits>

#include "zuvo/core/Object.h"

namespace zuvo {

class ICharEncoding;
class String;

// A position in one string object.
struct ZUVO_API IString__Pos {
    int charIndex;
    int byteOffset;

    bool operator==(IString__Pos const& o) const {
        return charIndex == o.charIndex && byteOffset == o.byteOffset;
    }
    bool operator!=(IString__Pos const& o) const { return !(*this == o); }
};

// A set of characters (T: char for Latin-1, wchar_t or unsigned int for code
// points) for the AnyOf operations: the items and their count, or -1 when the
// items end before the first zero item. A count of -1 is counted on first use and
// stored back, so a pack used by several threads at once must carry its count.
template <class T> struct IString__TParams {
    T const* items;
    mutable int itemCount;

    explicit IString__TParams(T const* setItems, int count = -1) : items(setItems), itemCount(count) {}

    // The number of items, counted and stored when it was -1; a null items
    // pointer or a count below -1 gives an empty set.
    int ensureItemCount() const {
        if (!items) return 0;
        if (itemCount == -1) {
            int n = 0;
            while (!isEndItem(items[n])) ++n;
            itemCount = n;
        }
        return itemCount < 0 ? 0 : itemCount;
    }

private:
    static bool isEndItem(char c) { return c == 0; }
    static bool isEndItem(wchar_t c) { return c == 0; }
    static bool isEndItem(unsigned int c) { return c == 0; }
    static bool isEndItem(char const* p) { return p == nullptr; }
    static bool isEndItem(wchar_t const* p) { return p == nullptr; }
    template <class U> static bool isEndItem(PC<U> const& p) { return p.get() == nullptr; }
};

// A set of strings (T: char const* for Latin-1, wchar_t const* for UTF-32 text,
// PC<IString> for string objects); the count of -1 ends before the first null entry.
template <class T> struct IString__TPtrParams : public virtual IString__TParams<T> {
    explicit IString__TPtrParams(T const* setItems, int count = -1) : IString__TParams<T>(setItems, count) {}
};

// Interface of all string objects. Objects never change after construction.
//
// Texts to compare with or search for come as string objects, zero-terminated
// Latin-1 (char const*) or zero-terminated UTF-32 (wchar_t const*); a null pointer
// reads as the empty text. Characters are code points whatever the encodings; the
// NoCase forms compare them through charToLower. An int start of -1 and the
// position PosEnd stand for the end of the string.
class ZUVO_API IString : public virtual IComparable {
public:
    typedef IString__Pos Pos;
    static const IString__Pos PosStart;
    static const IString__Pos PosEnd;
    static const IString__Pos PosNone;

    // Positions and characters.
    virtual IString__Pos indexToPos(int index) const = 0;
    virtual IString__Pos posAdd(IString__Pos pos, int count) const = 0;
    virtual bool canFindPrevChar() const = 0;
    virtual unsigned int nextChar(IString__Pos& pos) const = 0;
    virtual unsigned int prevChar(IString__Pos& pos) const = 0;
    virtual unsigned int getCharAt(IString__Pos pos) const = 0;
    virtual unsigned int getCharAt(int index) const = 0;
    virtual unsigned int getCharAtLax(IString__Pos pos) const = 0;
    virtual unsigned int getCharAtLax(int index) const = 0;

    // Hashing.
    virtual int calcHashValue() const = 0;

    // Ordering: from a start (index or position), at most `maximum` characters (-1: no limit).
    virtual int compare(IString const& text, int start, int maximum) const = 0;
    virtual int compare(IString const& text, IString__Pos start, int maximum) const = 0;
    virtual int compareNoCase(IString const& text, int start, int maximum) const = 0;
    virtual int compareNoCase(IString const& text, IString__Pos start, int maximum) const = 0;
    virtual int compare(char const* text, int start, int maximum) const = 0;
    virtual int compare(char const* text, IString__Pos start, int maximum) const = 0;
    virtual int compareNoCase(char const* text, int start, int maximum) const = 0;
    virtual int compareNoCase(char const* text, IString__Pos start, int maximum) const = 0;
    virtual int compare(wchar_t const* text, int start, int maximum) const = 0;
    virtual int compare(wchar_t const* text, IString__Pos start, int maximum) const = 0;
    virtual int compareNoCase(wchar_t const* text, int start, int maximum) const = 0;
    virtual int compareNoCase(wchar_t const* text, IString__Pos start, int maximum) const = 0;

    // Collation in the current C locale (wcscoll).
    virtual int collate(IString const& text) const = 0;
    virtual int collateNoCase(IString const& text) const = 0;
    virtual int collate(char const* text) const = 0;
    virtual int collateNoCase(char const* text) const = 0;
    virtual int collate(wchar_t const* text) const = 0;
    virtual int collateNoCase(wchar_t const* text) const = 0;

    // Equality.
    virtual bool equals(IString const& text, int start, int maximum) const = 0;
    virtual bool equals(IString const& text, IString__Pos start, int maximum) const = 0;
    virtual bool equalsNoCase(IString const& text, int start, int maximum) const = 0;
    virtual bool equalsNoCase(IString const& text, IString__Pos start, int maximum) const = 0;
    virtual bool equals(char const* text, int start, int maximum) const = 0;
    virtual bool equals(char const* text, IString__Pos start, int maximum) const = 0;
    virtual bool equalsNoCase(char const* text, int start, int maximum) const = 0;
    virtual bool equalsNoCase(char const* text, IString__Pos start, int maximum) const = 0;
    virtual bool equals(wchar_t const* text, int start, int maximum) const = 0;
    virtual bool equals(wchar_t const* text, IString__Pos start, int maximum) const = 0;
    virtual bool equalsNoCase(wchar_t const* text, int start, int maximum) const = 0;
    virtual bool equalsNoCase(wchar_t const* text, IString__Pos start, int maximum) const = 0;

    // Prefix and suffix tests.
    virtual bool startsWith(IString const& text, int start) const = 0;
    virtual bool startsWith(IString const& text, IString__Pos start) const = 0;
    virtual bool startsWithNoCase(IString const& text, int start) const = 0;
    virtual bool startsWithNoCase(IString const& text, IString__Pos start) const = 0;
    virtual bool startsWith(char const* text, int start) const = 0;
    virtual bool startsWith(char const* text, IString__Pos start) const = 0;
    virtual bool startsWithNoCase(char const* text, int start) const = 0;
    virtual bool startsWithNoCase(char const* text, IString__Pos start) const = 0;
    virtual bool startsWith(wchar_t const* text, int start) const = 0;
    virtual bool startsWith(wchar_t const* text, IString__Pos start) const = 0;
    virtual bool startsWithNoCase(wchar_t const* text, int start) const = 0;
    virtual bool startsWithNoCase(wchar_t const* text, IString__Pos start) const = 0;
    virtual bool endsWith(IString const& text) const = 0;
    virtual bool endsWithNoCase(IString const& text) const = 0;
    virtual bool endsWith(char const* text) const = 0;
    virtual bool endsWithNoCase(char const* text) const = 0;
    virtual bool endsWith(wchar_t const* text) const = 0;
    virtual bool endsWithNoCase(wchar_t const* text) const = 0;

    // Forward search: index or position of the first match at or after the start; -1 or PosNone.
    virtual int find(IString const& text, int start) const = 0;
    virtual IString__Pos find(IString const& text, IString__Pos start) const = 0;
    virtual int findNoCase(IString const& text, int start) const = 0;
    virtual IString__Pos findNoCase(IString const& text, IString__Pos start) const = 0;
    virtual int find(char const* text, int start) const = 0;
    virtual IString__Pos find(char const* text, IString__Pos start) const = 0;
    virtual int findNoCase(char const* text, int start) const = 0;
    virtual IString__Pos findNoCase(char const* text, IString__Pos start) const = 0;
    virtual int find(wchar_t const* text, int start) const = 0;
    virtual IString__Pos find(wchar_t const* text, IString__Pos start) const = 0;
    virtual int findNoCase(wchar_t const* text, int start) const = 0;
    virtual IString__Pos findNoCase(wchar_t const* text, IString__Pos start) const = 0;
    virtual int find(unsigned int c, int start) const = 0;
    virtual IString__Pos find(unsigned int c, IString__Pos start) const = 0;
    virtual int findNoCase(unsigned int c, int start) const = 0;
    virtual IString__Pos findNoCase(unsigned int c, IString__Pos start) const = 0;

    // Forward search for any member of a set; `member` (may be null) receives its index or -1.
    virtual int findAnyOf(IString__TParams<unsigned int> const& set, int start, int* member) const = 0;
    virtual IString__Pos findAnyOf(IString__TParams<unsigned int> const& set, IString__Pos start,
                                   int* member) const = 0;
    virtual int findAnyOfNoCase(IString__TParams<unsigned int> const& set, int start, int* member) const = 0;
    virtual IString__Pos findAnyOfNoCase(IString__TParams<unsigned int> const& set, IString__Pos start,
                                         int* member) const = 0;
    virtual int findAnyOf(IString__TParams<char> const& set, int start, int* member) const = 0;
    virtual IString__Pos findAnyOf(IString__TParams<char> const& set, IString__Pos start,
                                   int* member) const = 0;
    virtual int findAnyOfNoCase(IString__TParams<char> const& set, int start, int* member) const = 0;
    virtual IString__Pos findAnyOfNoCase(IString__TParams<char> const& set, IString__Pos start,
                                         int* member) const = 0;
    virtual int findAnyOf(IString__TParams<wchar_t> const& set, int start, int* member) const = 0;
    virtual IString__Pos findAnyOf(IString__TParams<wchar_t> const& set, IString__Pos start,
                                   int* member) const = 0;
    virtual int findAnyOfNoCase(IString__TParams<wchar_t> const& set, int start, int* member) const = 0;
    virtual IString__Pos findAnyOfNoCase(IString__TParams<wchar_t> const& set, IString__Pos start,
                                         int* member) const = 0;
    virtual int findAnyOf(IString__TPtrParams<PC<IString> > const& set, int start, int* member) const = 0;
    virtual IString__Pos findAnyOf(IString__TPtrParams<PC<IString> > const& set, IString__Pos start,
                                   int* member) const = 0;
    virtual int findAnyOfNoCase(IString__TPtrParams<PC<IString> > const& set, int start,
                                int* member) const = 0;
    virtual IString__Pos findAnyOfNoCase(IString__TPtrParams<PC<IString> > const& set, IString__Pos start,
                                         int* member) const = 0;
    virtual int findAnyOf(IString__TPtrParams<char const*> const& set, int start, int* member) const = 0;
    virtual IString__Pos findAnyOf(IString__TPtrParams<char const*> const& set, IString__Pos start,
                                   int* member) const = 0;
    virtual int findAnyOfNoCase(IString__TPtrParams<char const*> const& set, int start,
                                int* member) const = 0;
    virtual IString__Pos findAnyOfNoCase(IString__TPtrParams<char const*> const& set, IString__Pos start,
                                         int* member) const = 0;
    virtual int findAnyOf(IString__TPtrParams<wchar_t const*> const& set, int start, int* member) const = 0;
    virtual IString__Pos findAnyOf(IString__TPtrParams<wchar_t const*> const& set, IString__Pos start,
                                   int* member) const = 0;
    virtual int findAnyOfNoCase(IString__TPtrParams<wchar_t const*> const& set, int start,
                                int* member) const = 0;
    virtual IString__Pos findAnyOfNoCase(IString__TPtrParams<wchar_t const*> const& set, IString__Pos start,
                                         int* member) const = 0;

    // Reverse search: the last match that begins at or before the start (-1: the end).
    virtual int reverseFind(unsigned int c, int start) const = 0;
    virtual IString__Pos reverseFind(unsigned int c, IString__Pos start) const = 0;
    virtual int reverseFindNoCase(unsigned int c, int start) const = 0;
    virtual IString__Pos reverseFindNoCase(unsigned int c, IString__Pos start) const = 0;
    virtual int reverseFind(IString const& text, int start) const = 0;
    virtual IString__Pos reverseFind(IString const& text, IString__Pos start) const = 0;
    virtual int reverseFindNoCase(IString const& text, int start) const = 0;
    virtual IString__Pos reverseFindNoCase(IString const& text, IString__Pos start) const = 0;
    virtual int reverseFind(char const* text, int start) const = 0;
    virtual IString__Pos reverseFind(char const* text, IString__Pos start) const = 0;
    virtual int reverseFindNoCase(char const* text, int start) const = 0;
    virtual IString__Pos reverseFindNoCase(char const* text, IString__Pos start) const = 0;
    virtual int reverseFind(wchar_t const* text, int start) const = 0;
    virtual IString__Pos reverseFind(wchar_t const* text, IString__Pos start) const = 0;
    virtual int reverseFindNoCase(wchar_t const* text, int start) const = 0;
    virtual IString__Pos reverseFindNoCase(wchar_t const* text, IString__Pos start) const = 0;

    // Reverse search for any member of a set.
    virtual int reverseFindAnyOf(IString__TParams<unsigned int> const& set, int start, int* member) const = 0;
    virtual IString__Pos reverseFindAnyOf(IString__TParams<unsigned int> const& set, IString__Pos start,
                                          int* member) const = 0;
    virtual int reverseFindAnyOfNoCase(IString__TParams<unsigned int> const& set, int start,
                                       int* member) const = 0;
    virtual IString__Pos reverseFindAnyOfNoCase(IString__TParams<unsigned int> const& set,
                                                IString__Pos start, int* member) const = 0;
    virtual int reverseFindAnyOf(IString__TParams<char> const& set, int start, int* member) const = 0;
    virtual IString__Pos reverseFindAnyOf(IString__TParams<char> const& set, IString__Pos start,
                                          int* member) const = 0;
    virtual int reverseFindAnyOfNoCase(IString__TParams<char> const& set, int start, int* member) const = 0;
    virtual IString__Pos reverseFindAnyOfNoCase(IString__TParams<char> const& set, IString__Pos start,
                                                int* member) const = 0;
    virtual int reverseFindAnyOf(IString__TParams<wchar_t> const& set, int start, int* member) const = 0;
    virtual IString__Pos reverseFindAnyOf(IString__TParams<wchar_t> const& set, IString__Pos start,
                                          int* member) const = 0;
    virtual int reverseFindAnyOfNoCase(IString__TParams<wchar_t> const& set, int start,
                                       int* member) const = 0;
    virtual IString__Pos reverseFindAnyOfNoCase(IString__TParams<wchar_t> const& set, IString__Pos start,
                                                int* member) const = 0;
    virtual int reverseFindAnyOf(IString__TPtrParams<PC<IString> > const& set, int start,
                                 int* member) const = 0;
    virtual IString__Pos reverseFindAnyOf(IString__TPtrParams<PC<IString> > const& set, IString__Pos start,
                                          int* member) const = 0;
    virtual int reverseFindAnyOfNoCase(IString__TPtrParams<PC<IString> > const& set, int start,
                                       int* member) const = 0;
    virtual IString__Pos reverseFindAnyOfNoCase(IString__TPtrParams<PC<IString> > const& set,
                                                IString__Pos start, int* member) const = 0;
    virtual int reverseFindAnyOf(IString__TPtrParams<char const*> const& set, int start,
                                 int* member) const = 0;
    virtual IString__Pos reverseFindAnyOf(IString__TPtrParams<char const*> const& set, IString__Pos start,
                                          int* member) const = 0;
    virtual int reverseFindAnyOfNoCase(IString__TPtrParams<char const*> const& set, int start,
                                       int* member) const = 0;
    virtual IString__Pos reverseFindAnyOfNoCase(IString__TPtrParams<char const*> const& set,
                                                IString__Pos start, int* member) const = 0;
    virtual int reverseFindAnyOf(IString__TPtrParams<wchar_t const*> const& set, int start,
                                 int* member) const = 0;
    virtual IString__Pos reverseFindAnyOf(IString__TPtrParams<wchar_t const*> const& set, IString__Pos start,
                                          int* member) const = 0;
    virtual int reverseFindAnyOfNoCase(IString__TPtrParams<wchar_t const*> const& set, int start,
                                       int* member) const = 0;
    virtual IString__Pos reverseFindAnyOfNoCase(IString__TPtrParams<wchar_t const*> const& set,
                                                IString__Pos start, int* member) const = 0;

    // Slices: the characters from the start up to the end, sharing this string's bytes.
    virtual PCT<IString> slice(int start, int end) const = 0;
    virtual PCT<IString> slice(IString__Pos start, IString__Pos end) const = 0;

    // Joining and replacing a section (a count of -1 runs to the end).
    virtual PCT<IString> cloneAppend(IString const& text) const = 0;
    virtual PCT<IString> cloneAppend(char const* text) const = 0;
    virtual PCT<IString> cloneAppend(wchar_t const* text) const = 0;
    virtual PCT<IString> clonePrepend(IString const& text) const = 0;
    virtual PCT<IString> clonePrepend(char const* text) const = 0;
    virtual PCT<IString> clonePrepend(wchar_t const* text) const = 0;
    virtual PCT<IString> cloneReplaceSection(int start, int count, IString const& text) const = 0;
    virtual PCT<IString> cloneReplaceSection(IString__Pos start, int count, IString const& text) const = 0;
    virtual PCT<IString> cloneReplaceSection(int start, int count, char const* text) const = 0;
    virtual PCT<IString> cloneReplaceSection(IString__Pos start, int count, char const* text) const = 0;
    virtual PCT<IString> cloneReplaceSection(int start, int count, wchar_t const* text) const = 0;
    virtual PCT<IString> cloneReplaceSection(IString__Pos start, int count, wchar_t const* text) const = 0;

    // Tokenizing: the token from `pos` up to the next separator; `pos` moves past it, to PosEnd
    // after the last token; null once `pos` is PosEnd.
    virtual PCT<IString> nextSliceTo(IString__Pos& pos, unsigned int separator) const = 0;
    virtual PCT<IString> nextSliceToNoCase(IString__Pos& pos, unsigned int separator) const = 0;
    virtual PCT<IString> nextSliceTo(IString__Pos& pos, IString const& separator) const = 0;
    virtual PCT<IString> nextSliceToNoCase(IString__Pos& pos, IString const& separator) const = 0;
    virtual PCT<IString> nextSliceTo(IString__Pos& pos, char const* separator) const = 0;
    virtual PCT<IString> nextSliceToNoCase(IString__Pos& pos, char const* separator) const = 0;
    virtual PCT<IString> nextSliceTo(IString__Pos& pos, wchar_t const* separator) const = 0;
    virtual PCT<IString> nextSliceToNoCase(IString__Pos& pos, wchar_t const* separator) const = 0;
    virtual PCT<IString> nextSliceToAnyOf(IString__Pos& pos, IString__TParams<unsigned int> const& set,
                                          int* member) const = 0;
    virtual PCT<IString> nextSliceToAnyOfNoCase(IString__Pos& pos, IString__TParams<unsigned int> const& set,
                                                int* member) const = 0;
    virtual PCT<IString> nextSliceToAnyOf(IString__Pos& pos, IString__TParams<char> const& set,
                                          int* member) const = 0;
    virtual PCT<IString> nextSliceToAnyOfNoCase(IString__Pos& pos, IString__TParams<char> const& set,
                                                int* member) const = 0;
    virtual PCT<IString> nextSliceToAnyOf(IString__Pos& pos, IString__TParams<wchar_t> const& set,
                                          int* member) const = 0;
    virtual PCT<IString> nextSliceToAnyOfNoCase(IString__Pos& pos, IString__TParams<wchar_t> const& set,
                                                int* member) const = 0;
    virtual PCT<IString> nextSliceToAnyOf(IString__Pos& pos, IString__TPtrParams<PC<IString> > const& set,
                                          int* member) const = 0;
    virtual PCT<IString> nextSliceToAnyOfNoCase(IString__Pos& pos,
                                                IString__TPtrParams<PC<IString> > const& set,
                                                int* member) const = 0;
    virtual PCT<IString> nextSliceToAnyOf(IString__Pos& pos, IString__TPtrParams<char const*> const& set,
                                          int* member) const = 0;
    virtual PCT<IString> nextSliceToAnyOfNoCase(IString__Pos& pos,
                                                IString__TPtrParams<char const*> const& set,
                                                int* member) const = 0;
    virtual PCT<IString> nextSliceToAnyOf(IString__Pos& pos, IString__TPtrParams<wchar_t const*> const& set,
                                          int* member) const = 0;
    virtual PCT<IString> nextSliceToAnyOfNoCase(IString__Pos& pos,
                                                IString__TPtrParams<wchar_t const*> const& set,
                                                int* member) const = 0;

    // Counting non-overlapping matches in the whole string.
    virtual int count(unsigned int c) const = 0;
    virtual int countNoCase(unsigned int c) const = 0;
    virtual int count(IString const& text) const = 0;
    virtual int countNoCase(IString const& text) const = 0;
    virtual int count(char const* text) const = 0;
    virtual int countNoCase(char const* text) const = 0;
    virtual int count(wchar_t const* text) const = 0;
    virtual int countNoCase(wchar_t const* text) const = 0;
    virtual int countAnyOf(IString__TParams<unsigned int> const& set) const = 0;
    virtual int countAnyOfNoCase(IString__TParams<unsigned int> const& set) const = 0;
    virtual int countAnyOf(IString__TParams<char> const& set) const = 0;
    virtual int countAnyOfNoCase(IString__TParams<char> const& set) const = 0;
    virtual int countAnyOf(IString__TParams<wchar_t> const& set) const = 0;
    virtual int countAnyOfNoCase(IString__TParams<wchar_t> const& set) const = 0;
    virtual int countAnyOf(IString__TPtrParams<PC<IString> > const& set) const = 0;
    virtual int countAnyOfNoCase(IString__TPtrParams<PC<IString> > const& set) const = 0;
    virtual int countAnyOf(IString__TPtrParams<char const*> const& set) const = 0;
    virtual int countAnyOfNoCase(IString__TPtrParams<char const*> const& set) const = 0;
    virtual int countAnyOf(IString__TPtrParams<wchar_t const*> const& set) const = 0;
    virtual int countAnyOfNoCase(IString__TPtrParams<wchar_t const*> const& set) const = 0;

    // Trimming: a slice without the character (or the set's characters) at the ends.
    virtual PCT<IString> cloneTrim(unsigned int c) const = 0;
    virtual PCT<IString> cloneTrimNoCase(unsigned int c) const = 0;
    virtual PCT<IString> cloneTrimLeft(unsigned int c) const = 0;
    virtual PCT<IString> cloneTrimLeftNoCase(unsigned int c) const = 0;
    virtual PCT<IString> cloneTrimRight(unsigned int c) const = 0;
    virtual PCT<IString> cloneTrimRightNoCase(unsigned int c) const = 0;
    virtual PCT<IString> cloneTrimAnyOf(IString__TParams<unsigned int> const& set) const = 0;
    virtual PCT<IString> cloneTrimAnyOfNoCase(IString__TParams<unsigned int> const& set) const = 0;
    virtual PCT<IString> cloneTrimAnyOfLeft(IString__TParams<unsigned int> const& set) const = 0;
    virtual PCT<IString> cloneTrimAnyOfLeftNoCase(IString__TParams<unsigned int> const& set) const = 0;
    virtual PCT<IString> cloneTrimAnyOfRight(IString__TParams<unsigned int> const& set) const = 0;
    virtual PCT<IString> cloneTrimAnyOfRightNoCase(IString__TParams<unsigned int> const& set) const = 0;
    virtual PCT<IString> cloneTrimAnyOf(IString__TParams<char> const& set) const = 0;
    virtual PCT<IString> cloneTrimAnyOfNoCase(IString__TParams<char> const& set) const = 0;
    virtual PCT<IString> cloneTrimAnyOfLeft(IString__TParams<char> const& set) const = 0;
    virtual PCT<IString> cloneTrimAnyOfLeftNoCase(IString__TParams<char> const& set) const = 0;
    virtual PCT<IString> cloneTrimAnyOfRight(IString__TParams<char> const& set) const = 0;
    virtual PCT<IString> cloneTrimAnyOfRightNoCase(IString__TParams<char> const& set) const = 0;
    virtual PCT<IString> cloneTrimAnyOf(IString__TParams<wchar_t> const& set) const = 0;
    virtual PCT<IString> cloneTrimAnyOfNoCase(IString__TParams<wchar_t> const& set) const = 0;
    virtual PCT<IString> cloneTrimAnyOfLeft(IString__TParams<wchar_t> const& set) const = 0;
    virtual PCT<IString> cloneTrimAnyOfLeftNoCase(IString__TParams<wchar_t> const& set) const = 0;
    virtual PCT<IString> cloneTrimAnyOfRight(IString__TParams<wchar_t> const& set) const = 0;
    virtual PCT<IString> cloneTrimAnyOfRightNoCase(IString__TParams<wchar_t> const& set) const = 0;

    // Replacing every match, left to right; the object itself when nothing matches.
    virtual PCT<IString> cloneReplace(unsigned int search, unsigned int replacement) const = 0;
    virtual PCT<IString> cloneReplaceNoCase(unsigned int search, unsigned int replacement) const = 0;
    virtual PCT<IString> cloneReplace(IString const& search, IString const& replacement) const = 0;
    virtual PCT<IString> cloneReplaceNoCase(IString const& search, IString const& replacement) const = 0;
    virtual PCT<IString> cloneReplace(char const* search, char const* replacement) const = 0;
    virtual PCT<IString> cloneReplaceNoCase(char const* search, char const* replacement) const = 0;
    virtual PCT<IString> cloneReplace(wchar_t const* search, wchar_t const* replacement) const = 0;
    virtual PCT<IString> cloneReplaceNoCase(wchar_t const* search, wchar_t const* replacement) const = 0;
    virtual PCT<IString> cloneReplaceAnyOf(IString__TParams<unsigned int> const& set,
                                           unsigned int replacement) const = 0;
    virtual PCT<IString> cloneReplaceAnyOfNoCase(IString__TParams<unsigned int> const& set,
                                                 unsigned int replacement) const = 0;
    virtual PCT<IString> cloneReplaceAnyOf(IString__TParams<char> const& set,
                                           unsigned int replacement) const = 0;
    virtual PCT<IString> cloneReplaceAnyOfNoCase(IString__TParams<char> const& set,
                                                 unsigned int replacement) const = 0;
    virtual PCT<IString> cloneReplaceAnyOf(IString__TParams<wchar_t> const& set,
                                           unsigned int replacement) const = 0;
    virtual PCT<IString> cloneReplaceAnyOfNoCase(IString__TParams<wchar_t> const& set,
                                                 unsigned int replacement) const = 0;
    virtual PCT<IString> cloneReplaceAnyOf(IString__TParams<unsigned int> const& set,
                                           IString const& replacement) const = 0;
    virtual PCT<IString> cloneReplaceAnyOfNoCase(IString__TParams<unsigned int> const& set,
                                                 IString const& replacement) const = 0;
    virtual PCT<IString> cloneReplaceAnyOf(IString__TParams<char> const& set,
                                           IString const& replacement) const = 0;
    virtual PCT<IString> cloneReplaceAnyOfNoCase(IString__TParams<char> const& set,
                                                 IString const& replacement) const = 0;
    virtual PCT<IString> cloneReplaceAnyOf(IString__TParams<wchar_t> const& set,
                                           IString const& replacement) const = 0;
    virtual PCT<IString> cloneReplaceAnyOfNoCase(IString__TParams<wchar_t> const& set,
                                                 IString const& replacement) const = 0;
    virtual PCT<IString> cloneReplaceAnyOf(IString__TPtrParams<PC<IString> > const& set,
                                           IString const& replacement) const = 0;
    virtual PCT<IString> cloneReplaceAnyOfNoCase(IString__TPtrParams<PC<IString> > const& set,
                                                 IString const& replacement) const = 0;
    virtual PCT<IString> cloneReplaceAnyOf(IString__TPtrParams<char const*> const& set,
                                           char const* replacement) const = 0;
    virtual PCT<IString> cloneReplaceAnyOfNoCase(IString__TPtrParams<char const*> const& set,
                                                 char const* replacement) const = 0;
    virtual PCT<IString> cloneReplaceAnyOf(IString__TPtrParams<wchar_t const*> const& set,
                                           wchar_t const* replacement) const = 0;
    virtual PCT<IString> cloneReplaceAnyOfNoCase(IString__TPtrParams<wchar_t const*> const& set,
                                                 wchar_t const* replacement) const = 0;

    // Case mapping through the Unicode tables; the object itself when nothing changes.
    virtual PCT<IString> toLower() const = 0;
    virtual PCT<IString> toUpper() const = 0;

    // The object core.
    virtual bool isNull() const = 0;
    virtual int getEncodingID() const = 0;
    virtual bool hasEncoding(int id) const = 0;
    virtual PC<ICharEncoding> getEncoding() const = 0;
    virtual int getLength() const = 0;
    virtual bool isEmpty() const = 0;
    virtual bool isZeroTerminated() const = 0;
    virtual PCT<IString> toZ() const = 0;
    virtual unsigned char const* getData() const = 0;
    virtual int getDataBytes() const = 0;
};

// Picks String's smart-pointer overloads for string classes only. Unlike
// std::is_base_of, a pointer conversion is decided for an incomplete class too
// (a P<T> of a declared-only T compared with nullptr weighs these overloads):
// it is no string class. Never called, so never defined.
int IString__stringClass(IString const* object);
template <class U>
using IString__IfStringClass = decltype(IString__stringClass(static_cast<U const*>(nullptr)));

// Value handle on a string object; never holds null (a null string is an object).
class ZUVO_API String {
public:
    static const IString__Pos PosStart;
    static const IString__Pos PosEnd;
    static const IString__Pos PosNone;

    String();
    String(char const* text);       // Latin-1 literal, referred to
    String(char* text);             // Latin-1, copied
    String(wchar_t const* text);    // UTF-32 literal, referred to
    String(wchar_t* text);          // UTF-32, copied
    String(unsigned int const* text); // UTF-32 units, copied
    String(CNil const&);
    String(IString const* object);
    String(TConstOptArg<IString> const& object);
    String(TPtrBase<IString> const& object);
    String(P<IString const> const& object);
    String(PC<IString> const& object);
    String(PT<IString> const& object);
    String(PCT<IString> const& object);
    String(String const& other);
    // Smart pointers to string classes: take over a temporary's reference, share
    // the object of a strong pointer.
    template <class U, IString__IfStringClass<U> = 0>
    String(PT<U> const& object) : m_p(adoptOrNull(object.detach())) {}
    template <class U, IString__IfStringClass<U> = 0>
    String(PCT<U> const& object) : m_p(adoptOrNull(object.detach())) {}
    template <class U, IString__IfStringClass<U> = 0>
    String(TPtrBase<U> const& object) : m_p(referOrNull(object.get())) {}
    ~String();

    String& operator=(String const& other);
    String& operator=(IString const* object);
    String& operator=(PT<IString> const& object);
    String& operator=(PCT<IString> const& object);
    String& operator=(TPtrBase<IString> const& object);
    String& operator=(P<IString const> const& object);
    String& operator=(PC<IString> const& object);
    template <class U, IString__IfStringClass<U> = 0>
    String& operator=(PT<U> const& object) {
        hold(adoptOrNull(object.detach()));
        return *this;
    }
    template <class U, IString__IfStringClass<U> = 0>
    String& operator=(PCT<U> const& object) {
        hold(adoptOrNull(object.detach()));
        return *this;
    }
    template <class U, IString__IfStringClass<U> = 0>
    String& operator=(TPtrBase<U> const& object) {
        hold(referOrNull(object.get()));
        return *this;
    }

    IString const* operator->() const { return m_p; }
    IString const& operator*() const { return *m_p; }
    IString const* get() const { return m_p; }
    operator IString const&() const { return *m_p; }

    String cloneReplace(String const& search, String const& replacement) const;
    String cloneReplace(char const* search, char const* replacement) const;

    // The shared empty string object of the library.
    static P<IString>& getEmptyString();

private:
    // The object with a reference for the handle: a taken-over one, or a new one;
    // null becomes the UTF-8 null string.
    static IString const* adoptOrNull(IString const* object);
    static IString const* referOrNull(IString const* object);
    // Holds the object, whose reference the caller hands over, and releases the old one.
    void hold(IString const* object);

    IString const* m_p;
};

// Handles compare by their texts' code points, whatever the encodings, so that
// they serve as keys of ordered and hashed containers (with calcHashValue).
inline bool operator==(String const& a, String const& b) { return a->equals(*b, 0, -1); }
inline bool operator!=(String const& a, String const& b) { return !a->equals(*b, 0, -1); }
inline bool operator<(String const& a, String const& b) { return a->compare(*b, 0, -1) < 0; }
inline bool operator>(String const& a, String const& b) { return a->compare(*b, 0, -1) > 0; }
inline bool operator<=(String const& a, String const& b) { return a->compare(*b, 0, -1) <= 0; }
inline bool operator>=(String const& a, String const& b) { return a->compare(*b, 0, -1) >= 0; }

// Conversions: the N form guarantees the encoding, the Z form also a terminator.
ZUVO_API String toWCharN(String const& text);
ZUVO_API String toWCharZ(String const& text);
ZUVO_API String toUTF8N(String const& text);
ZUVO_API String toUTF8Z(String const& text);
ZUVO_API String toUTF16N(String const& text);
ZUVO_API String toUTF16Z(String const& text);
ZUVO_API String toUTF32N(String const& text);
ZUVO_API String toUTF32Z(String const& text);
ZUVO_API String toLatin1N(String const& text);
ZUVO_API String toLatin1Z(String const& text);
ZUVO_API String toCPN(String const& text);
ZUVO_API String toCPZ(String const& text);

// Factories that copy raw text; a null pointer gives a null string.
ZUVO_API String toStringObject(wchar_t const* text, int count);
ZUVO_API String toStringObject(char const* text, int count);
ZUVO_API String toLatin1StringObject(char const* text, int count);
ZUVO_API String toUTF8StringObject(unsigned char const* text, int count);
ZUVO_API String toUTF16StringObject(unsigned char const* text, int count);
ZUVO_API String toUTF32StringObject(unsigned int const* text, int count);
ZUVO_API String toCPStringObject(char const* text, int count);
ZUVO_API String toStringObjectFromUTF8(char const* text, int count);

// Factories that adopt a buffer made with new[].
ZUVO_API String wrapInStringObject(char* text);
ZUVO_API String wrapInStringObject(wchar_t* text);
ZUVO_API String wrapInStringObject(unsigned int* text, int count);
ZUVO_API String wrapInUTF32StringObject(unsigned int* text, int count);
ZUVO_API String wrapInUTF16StringObject(unsigned char* text, int bytes);
ZUVO_API String wrapInUTF8StringObject(unsigned char* text, int bytes);

// Rewrite text as UTF-8 into dst; return the number of bytes written.
ZUVO_API int wcharToUTF8InPlace(unsigned char* dst, wchar_t const* src);
ZUVO_API int utf32ToUTF8InPlace(unsigned char* dst, unsigned char const* src, int srcBytes);
ZUVO_API int utf16ToUTF8InPlace(unsigned char* dst, unsigned char const* src, int srcBytes);

} // namespace zuvo

#endif
