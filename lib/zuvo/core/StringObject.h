// The string object implementation: CString over encoded bytes and an encoding,
// slices, the batched data iterator, the concrete classes per encoding and their
// null instances.
#ifndef ZUVO_STRINGOBJECT_H
#define ZUVO_STRINGOBJECT_H

#include <atomic>
#include <cstdint>

#include "zuvo/core/CharEncoding.h"
#include "zuvo/core/String.h"

namespace zuvo {

// ---------------------------------------------------------------- data iterator

// Reads a text through its encoding in batches of up to N characters, forwards or
// backwards. Holds no references: whoever sets it up keeps the bytes and the
// encoding alive while it is used.
template <class E, int N> class TStringDataIterator {
public:
    unsigned char const* data;
    int dataBytes;
    E const* encoding;
    IString__Pos startPos;      // where iteration starts and a reset returns to
    int totalChars;             // characters in the whole text; -1 until counted
    int remainingChars;         // still to deliver; -1 runs to the end of the text
    bool forward;
    int batchCursor;            // index of the current character in the batch
    int batchFill;              // characters in the batch
    unsigned int batchChars[N];
    int batchOffsets[N + 1];    // offset of each batch character, then of decodePos
    IString__Pos decodePos;     // boundary between decoded and not yet decoded text

    TStringDataIterator()
        : data(nullptr), dataBytes(0), encoding(nullptr), startPos{0, 0}, totalChars(0),
          remainingChars(0), forward(true), batchCursor(-1), batchFill(0), decodePos{0, 0} {
        batchChars[0] = 0;
        batchOffsets[0] = 0;
    }

    // Sets the iterator up over a text and resets it to the start.
    void init(unsigned char const* textData, int textBytes, E const* textEncoding, int textChars,
              bool forwards, IString__Pos const& start) {
        data = textData;
        dataBytes = textBytes;
        encoding = textEncoding;
        totalChars = textChars;
        remainingChars = -1;
        forward = forwards;
        startPos = start;
        batchCursor = -1;
        batchFill = 0;
        decodePos = IString__Pos{-1, -1};
        reset();
    }

    // Makes the next character current; false at the end.
    bool next() {
        if (++batchCursor < batchFill) return true;
        batchCursor = 0;
        batchFill = 0;
        int n = N;
        if (remainingChars != -1 && remainingChars < N) n = remainingChars;
        if (n >= 1) {
            int fill = 0;
            int end;
            if (forward) {
                end = encoding->decodeChars(batchChars, n, fill, data, dataBytes, decodePos.byteOffset,
                                            batchOffsets);
                decodePos.charIndex += fill;
            } else {
                end = encoding->decodePrevChars(batchChars, n, fill, data, dataBytes,
                                                decodePos.byteOffset, batchOffsets);
                decodePos.charIndex -= fill;
            }
            decodePos.byteOffset = end;
            batchFill = fill;
            if (remainingChars != -1) remainingChars -= fill;
            if (fill > 0) {
                batchOffsets[fill] = end;
                return true;
            }
        }
        if (forward && totalChars == -1) totalChars = decodePos.charIndex;
        return false;
    }

    unsigned int getChar() const { return batchChars[batchCursor]; }

    // Position of the current character.
    IString__Pos getPos() const {
        if (forward)
            return IString__Pos{decodePos.charIndex - batchFill + batchCursor, batchOffsets[batchCursor]};
        return IString__Pos{decodePos.charIndex + batchFill - 1 - batchCursor, batchOffsets[batchCursor]};
    }

    // Places the iterator so that next() delivers the character at the target
    // (forwards) or the one before it (backwards). A charIndex of -1 is the end.
    void goTo(IString__Pos const& where) {
        IString__Pos target = where;
        if (target.charIndex == -1) {
            countTotalChars();
            target = IString__Pos{totalChars, dataBytes};
        }
        if (batchFill > 0) {
            if (forward) {
                int k = target.charIndex - (decodePos.charIndex - batchFill);
                if (k >= 0 && k < batchFill && batchOffsets[k] == target.byteOffset) {
                    batchCursor = k - 1;
                    return;
                }
            } else {
                int k = decodePos.charIndex + batchFill - target.charIndex;
                if (k >= 1 && k < batchFill && batchOffsets[k - 1] == target.byteOffset) {
                    batchCursor = k - 1;
                    return;
                }
            }
        }
        batchFill = 0;
        batchCursor = -1;
        decodePos = target;
        batchChars[0] = 0;
        batchOffsets[0] = target.byteOffset;
        if (forward)
            remainingChars = totalChars == -1 ? -1 : totalChars - target.charIndex;
        else
            remainingChars = target.charIndex;
    }

    void reset() { goTo(startPos); }

    // Characters the iteration covers from startPos.
    int ensureIterateCharCountInitialized() {
        countTotalChars();
        if (forward) return startPos.charIndex == -1 ? 0 : totalChars - startPos.charIndex;
        return startPos.charIndex == -1 ? totalChars : startPos.charIndex;
    }

private:
    void countTotalChars() {
        if (totalChars != -1) return;
        if (startPos.charIndex == -1)
            totalChars = encoding->getEncodedSequenceCount(data, dataBytes, 0);
        else
            totalChars = startPos.charIndex +
                         encoding->getEncodedSequenceCount(data, dataBytes, startPos.byteOffset);
    }
};

class ZUVO_API CStringDataIterator : public TStringDataIterator<ICharEncoding, 16> {
public:
    CStringDataIterator() {}
    // Over encoded bytes; the caller keeps the bytes and the encoding alive.
    CStringDataIterator(unsigned char const* textData, int textBytes, ICharEncoding const* textEncoding,
                        int textChars, bool forwards, IString__Pos const& start);
    // Over wide text (UTF-32), count characters or -1 up to the zero character;
    // start null means the beginning.
    CStringDataIterator(wchar_t const* text, int count, IString__Pos const* start);
    // Over zero-terminated Latin-1 text, forwards from the beginning.
    explicit CStringDataIterator(char const* text);
};

// A forward iterator over a string object that keeps the object's encoding alive.
class ZUVO_API CStringObjectIterator : public CStringDataIterator {
public:
    explicit CStringObjectIterator(IString const& text, bool forwards = true,
                                   IString__Pos const& start = IString::PosStart);

private:
    PC<ICharEncoding> m_encodingRef;
};

// A forward iterator from the beginning of a text of any kind: a string object
// (whose encoding it keeps alive), zero-terminated Latin-1 or zero-terminated
// UTF-32. A null pointer or an empty smart pointer reads as the empty text.
class ZUVO_API CTextIterator : public CStringDataIterator {
public:
    explicit CTextIterator(IString const& text);
    explicit CTextIterator(PC<IString> const& text);
    explicit CTextIterator(char const* text);
    explicit CTextIterator(wchar_t const* text);

private:
    PC<ICharEncoding> m_encodingRef;
};

// ---------------------------------------------------------------- CString

// The one implementation of IString: encoded bytes with their encoding.
class ZUVO_API CString : public CObject, public virtual IString {
public:
    enum DataHandling {
        DataCopy = 0,   // copy the bytes and append a terminator
        DataAdopt = 1,  // take over an array from new[]
        DataRefer = 2   // keep the caller's pointer; the bytes must outlive the object
    };

    CString(unsigned char const* bytes, int byteCount, int chars, bool terminated,
            ICharEncoding const* textEncoding, DataHandling mode);
    CString(CString const& other);
    // Latin-1 text; count is bytes (and characters), -1 up to the zero byte.
    CString(char const* text, int count, DataHandling mode);
    // Wide text; count is characters, -1 up to the zero character.
    CString(wchar_t const* text, int count, DataHandling mode);
    // The source's text re-encoded in the target encoding.
    CString(IString const& source, ICharEncoding const* target);
    ~CString() override;

    CString& operator=(CString const&) = delete;

    // Positions and characters.
    IString__Pos indexToPos(int index) const override;
    IString__Pos posAdd(IString__Pos pos, int count) const override;
    bool canFindPrevChar() const override;
    unsigned int nextChar(IString__Pos& pos) const override;
    unsigned int prevChar(IString__Pos& pos) const override;
    unsigned int getCharAt(IString__Pos pos) const override;
    unsigned int getCharAt(int index) const override;
    unsigned int getCharAtLax(IString__Pos pos) const override;
    unsigned int getCharAtLax(int index) const override;

    // Hashing.
    int calcHashValue() const override;
    int compareObject(IBase const& other) const override;

    // Ordering: from a start (index or position), at most `maximum` characters (-1: no limit).
    int compare(IString const& text, int start, int maximum) const override;
    int compare(IString const& text, IString__Pos start, int maximum) const override;
    int compareNoCase(IString const& text, int start, int maximum) const override;
    int compareNoCase(IString const& text, IString__Pos start, int maximum) const override;
    int compare(char const* text, int start, int maximum) const override;
    int compare(char const* text, IString__Pos start, int maximum) const override;
    int compareNoCase(char const* text, int start, int maximum) const override;
    int compareNoCase(char const* text, IString__Pos start, int maximum) const override;
    int compare(wchar_t const* text, int start, int maximum) const override;
    int compare(wchar_t const* text, IString__Pos start, int maximum) const override;
    int compareNoCase(wchar_t const* text, int start, int maximum) const override;
    int compareNoCase(wchar_t const* text, IString__Pos start, int maximum) const override;

    // Collation in the current C locale (wcscoll).
    int collate(IString const& text) const override;
    int collateNoCase(IString const& text) const override;
    int collate(char const* text) const override;
    int collateNoCase(char const* text) const override;
    int collate(wchar_t const* text) const override;
    int collateNoCase(wchar_t const* text) const override;

    // Equality.
    bool equals(IString const& text, int start, int maximum) const override;
    bool equals(IString const& text, IString__Pos start, int maximum) const override;
    bool equalsNoCase(IString const& text, int start, int maximum) const override;
    bool equalsNoCase(IString const& text, IString__Pos start, int maximum) const override;
    bool equals(char const* text, int start, int maximum) const override;
    bool equals(char const* text, IString__Pos start, int maximum) const override;
    bool equalsNoCase(char const* text, int start, int maximum) const override;
    bool equalsNoCase(char const* text, IString__Pos start, int maximum) const override;
    bool equals(wchar_t const* text, int start, int maximum) const override;
    bool equals(wchar_t const* text, IString__Pos start, int maximum) const override;
    bool equalsNoCase(wchar_t const* text, int start, int maximum) const override;
    bool equalsNoCase(wchar_t const* text, IString__Pos start, int maximum) const override;

    // Prefix and suffix tests.
    bool startsWith(IString const& text, int start) const override;
    bool startsWith(IString const& text, IString__Pos start) const override;
    bool startsWithNoCase(IString const& text, int start) const override;
    bool startsWithNoCase(IString const& text, IString__Pos start) const override;
    bool startsWith(char const* text, int start) const override;
    bool startsWith(char const* text, IString__Pos start) const override;
    bool startsWithNoCase(char const* text, int start) const override;
    bool startsWithNoCase(char const* text, IString__Pos start) const override;
    bool startsWith(wchar_t const* text, int start) const override;
    bool startsWith(wchar_t const* text, IString__Pos start) const override;
    bool startsWithNoCase(wchar_t const* text, int start) const override;
    bool startsWithNoCase(wchar_t const* text, IString__Pos start) const override;
    bool endsWith(IString const& text) const override;
    bool endsWithNoCase(IString const& text) const override;
    bool endsWith(char const* text) const override;
    bool endsWithNoCase(char const* text) const override;
    bool endsWith(wchar_t const* text) const override;
    bool endsWithNoCase(wchar_t const* text) const override;

    // Forward search: index or position of the first match at or after the start; -1 or PosNone.
    int find(IString const& text, int start) const override;
    IString__Pos find(IString const& text, IString__Pos start) const override;
    int findNoCase(IString const& text, int start) const override;
    IString__Pos findNoCase(IString const& text, IString__Pos start) const override;
    int find(char const* text, int start) const override;
    IString__Pos find(char const* text, IString__Pos start) const override;
    int findNoCase(char const* text, int start) const override;
    IString__Pos findNoCase(char const* text, IString__Pos start) const override;
    int find(wchar_t const* text, int start) const override;
    IString__Pos find(wchar_t const* text, IString__Pos start) const override;
    int findNoCase(wchar_t const* text, int start) const override;
    IString__Pos findNoCase(wchar_t const* text, IString__Pos start) const override;
    int find(unsigned int c, int start) const override;
    IString__Pos find(unsigned int c, IString__Pos start) const override;
    int findNoCase(unsigned int c, int start) const override;
    IString__Pos findNoCase(unsigned int c, IString__Pos start) const override;

    // Forward search for any member of a set; `member` (may be null) receives its index or -1.
    int findAnyOf(IString__TParams<unsigned int> const& set, int start, int* member) const override;
    IString__Pos findAnyOf(IString__TParams<unsigned int> const& set, IString__Pos start,
                           int* member) const override;
    int findAnyOfNoCase(IString__TParams<unsigned int> const& set, int start, int* member) const override;
    IString__Pos findAnyOfNoCase(IString__TParams<unsigned int> const& set, IString__Pos start,
                                 int* member) const override;
    int findAnyOf(IString__TParams<char> const& set, int start, int* member) const override;
    IString__Pos findAnyOf(IString__TParams<char> const& set, IString__Pos start, int* member) const override;
    int findAnyOfNoCase(IString__TParams<char> const& set, int start, int* member) const override;
    IString__Pos findAnyOfNoCase(IString__TParams<char> const& set, IString__Pos start,
                                 int* member) const override;
    int findAnyOf(IString__TParams<wchar_t> const& set, int start, int* member) const override;
    IString__Pos findAnyOf(IString__TParams<wchar_t> const& set, IString__Pos start,
                           int* member) const override;
    int findAnyOfNoCase(IString__TParams<wchar_t> const& set, int start, int* member) const override;
    IString__Pos findAnyOfNoCase(IString__TParams<wchar_t> const& set, IString__Pos start,
                                 int* member) const override;
    int findAnyOf(IString__TPtrParams<PC<IString> > const& set, int start, int* member) const override;
    IString__Pos findAnyOf(IString__TPtrParams<PC<IString> > const& set, IString__Pos start,
                           int* member) const override;
    int findAnyOfNoCase(IString__TPtrParams<PC<IString> > const& set, int start, int* member) const override;
    IString__Pos findAnyOfNoCase(IString__TPtrParams<PC<IString> > const& set, IString__Pos start,
                                 int* member) const override;
    int findAnyOf(IString__TPtrParams<char const*> const& set, int start, int* member) const override;
    IString__Pos findAnyOf(IString__TPtrParams<char const*> const& set, IString__Pos start,
                           int* member) const override;
    int findAnyOfNoCase(IString__TPtrParams<char const*> const& set, int start, int* member) const override;
    IString__Pos findAnyOfNoCase(IString__TPtrParams<char const*> const& set, IString__Pos start,
                                 int* member) const override;
    int findAnyOf(IString__TPtrParams<wchar_t const*> const& set, int start, int* member) const override;
    IString__Pos findAnyOf(IString__TPtrParams<wchar_t const*> const& set, IString__Pos start,
                           int* member) const override;
    int findAnyOfNoCase(IString__TPtrParams<wchar_t const*> const& set, int start,
                        int* member) const override;
    IString__Pos findAnyOfNoCase(IString__TPtrParams<wchar_t const*> const& set, IString__Pos start,
                                 int* member) const override;

    // Reverse search: the last match that begins at or before the start (-1: the end).
    int reverseFind(unsigned int c, int start) const override;
    IString__Pos reverseFind(unsigned int c, IString__Pos start) const override;
    int reverseFindNoCase(unsigned int c, int start) const override;
    IString__Pos reverseFindNoCase(unsigned int c, IString__Pos start) const override;
    int reverseFind(IString const& text, int start) const override;
    IString__Pos reverseFind(IString const& text, IString__Pos start) const override;
    int reverseFindNoCase(IString const& text, int start) const override;
    IString__Pos reverseFindNoCase(IString const& text, IString__Pos start) const override;
    int reverseFind(char const* text, int start) const override;
    IString__Pos reverseFind(char const* text, IString__Pos start) const override;
    int reverseFindNoCase(char const* text, int start) const override;
    IString__Pos reverseFindNoCase(char const* text, IString__Pos start) const override;
    int reverseFind(wchar_t const* text, int start) const override;
    IString__Pos reverseFind(wchar_t const* text, IString__Pos start) const override;
    int reverseFindNoCase(wchar_t const* text, int start) const override;
    IString__Pos reverseFindNoCase(wchar_t const* text, IString__Pos start) const override;

    // Reverse search for any member of a set.
    int reverseFindAnyOf(IString__TParams<unsigned int> const& set, int start, int* member) const override;
    IString__Pos reverseFindAnyOf(IString__TParams<unsigned int> const& set, IString__Pos start,
                                  int* member) const override;
    int reverseFindAnyOfNoCase(IString__TParams<unsigned int> const& set, int start,
                               int* member) const override;
    IString__Pos reverseFindAnyOfNoCase(IString__TParams<unsigned int> const& set, IString__Pos start,
                                        int* member) const override;
    int reverseFindAnyOf(IString__TParams<char> const& set, int start, int* member) const override;
    IString__Pos reverseFindAnyOf(IString__TParams<char> const& set, IString__Pos start,
                                  int* member) const override;
    int reverseFindAnyOfNoCase(IString__TParams<char> const& set, int start, int* member) const override;
    IString__Pos reverseFindAnyOfNoCase(IString__TParams<char> const& set, IString__Pos start,
                                        int* member) const override;
    int reverseFindAnyOf(IString__TParams<wchar_t> const& set, int start, int* member) const override;
    IString__Pos reverseFindAnyOf(IString__TParams<wchar_t> const& set, IString__Pos start,
                                  int* member) const override;
    int reverseFindAnyOfNoCase(IString__TParams<wchar_t> const& set, int start, int* member) const override;
    IString__Pos reverseFindAnyOfNoCase(IString__TParams<wchar_t> const& set, IString__Pos start,
                                        int* member) const override;
    int reverseFindAnyOf(IString__TPtrParams<PC<IString> > const& set, int start, int* member) const override;
    IString__Pos reverseFindAnyOf(IString__TPtrParams<PC<IString> > const& set, IString__Pos start,
                                  int* member) const override;
    int reverseFindAnyOfNoCase(IString__TPtrParams<PC<IString> > const& set, int start,
                               int* member) const override;
    IString__Pos reverseFindAnyOfNoCase(IString__TPtrParams<PC<IString> > const& set, IString__Pos start,
                                        int* member) const override;
    int reverseFindAnyOf(IString__TPtrParams<char const*> const& set, int start, int* member) const override;
    IString__Pos reverseFindAnyOf(IString__TPtrParams<char const*> const& set, IString__Pos start,
                                  int* member) const override;
    int reverseFindAnyOfNoCase(IString__TPtrParams<char const*> const& set, int start,
                               int* member) const override;
    IString__Pos reverseFindAnyOfNoCase(IString__TPtrParams<char const*> const& set, IString__Pos start,
                                        int* member) const override;
    int reverseFindAnyOf(IString__TPtrParams<wchar_t const*> const& set, int start,
                         int* member) const override;
    IString__Pos reverseFindAnyOf(IString__TPtrParams<wchar_t const*> const& set, IString__Pos start,
                                  int* member) const override;
    int reverseFindAnyOfNoCase(IString__TPtrParams<wchar_t const*> const& set, int start,
                               int* member) const override;
    IString__Pos reverseFindAnyOfNoCase(IString__TPtrParams<wchar_t const*> const& set, IString__Pos start,
                                        int* member) const override;

    // Slices: the characters from the start up to the end, sharing this string's bytes.
    PCT<IString> slice(int start, int end) const override;
    PCT<IString> slice(IString__Pos start, IString__Pos end) const override;

    // Joining and replacing a section (a count of -1 runs to the end).
    PCT<IString> cloneAppend(IString const& text) const override;
    PCT<IString> cloneAppend(char const* text) const override;
    PCT<IString> cloneAppend(wchar_t const* text) const override;
    PCT<IString> clonePrepend(IString const& text) const override;
    PCT<IString> clonePrepend(char const* text) const override;
    PCT<IString> clonePrepend(wchar_t const* text) const override;
    PCT<IString> cloneReplaceSection(int start, int count, IString const& text) const override;
    PCT<IString> cloneReplaceSection(IString__Pos start, int count, IString const& text) const override;
    PCT<IString> cloneReplaceSection(int start, int count, char const* text) const override;
    PCT<IString> cloneReplaceSection(IString__Pos start, int count, char const* text) const override;
    PCT<IString> cloneReplaceSection(int start, int count, wchar_t const* text) const override;
    PCT<IString> cloneReplaceSection(IString__Pos start, int count, wchar_t const* text) const override;

    // Tokenizing: the token from `pos` up to the next separator; `pos` moves past it, to PosEnd
    // after the last token; null once `pos` is PosEnd.
    PCT<IString> nextSliceTo(IString__Pos& pos, unsigned int separator) const override;
    PCT<IString> nextSliceToNoCase(IString__Pos& pos, unsigned int separator) const override;
    PCT<IString> nextSliceTo(IString__Pos& pos, IString const& separator) const override;
    PCT<IString> nextSliceToNoCase(IString__Pos& pos, IString const& separator) const override;
    PCT<IString> nextSliceTo(IString__Pos& pos, char const* separator) const override;
    PCT<IString> nextSliceToNoCase(IString__Pos& pos, char const* separator) const override;
    PCT<IString> nextSliceTo(IString__Pos& pos, wchar_t const* separator) const override;
    PCT<IString> nextSliceToNoCase(IString__Pos& pos, wchar_t const* separator) const override;
    PCT<IString> nextSliceToAnyOf(IString__Pos& pos, IString__TParams<unsigned int> const& set,
                                  int* member) const override;
    PCT<IString> nextSliceToAnyOfNoCase(IString__Pos& pos, IString__TParams<unsigned int> const& set,
                                        int* member) const override;
    PCT<IString> nextSliceToAnyOf(IString__Pos& pos, IString__TParams<char> const& set,
                                  int* member) const override;
    PCT<IString> nextSliceToAnyOfNoCase(IString__Pos& pos, IString__TParams<char> const& set,
                                        int* member) const override;
    PCT<IString> nextSliceToAnyOf(IString__Pos& pos, IString__TParams<wchar_t> const& set,
                                  int* member) const override;
    PCT<IString> nextSliceToAnyOfNoCase(IString__Pos& pos, IString__TParams<wchar_t> const& set,
                                        int* member) const override;
    PCT<IString> nextSliceToAnyOf(IString__Pos& pos, IString__TPtrParams<PC<IString> > const& set,
                                  int* member) const override;
    PCT<IString> nextSliceToAnyOfNoCase(IString__Pos& pos, IString__TPtrParams<PC<IString> > const& set,
                                        int* member) const override;
    PCT<IString> nextSliceToAnyOf(IString__Pos& pos, IString__TPtrParams<char const*> const& set,
                                  int* member) const override;
    PCT<IString> nextSliceToAnyOfNoCase(IString__Pos& pos, IString__TPtrParams<char const*> const& set,
                                        int* member) const override;
    PCT<IString> nextSliceToAnyOf(IString__Pos& pos, IString__TPtrParams<wchar_t const*> const& set,
                                  int* member) const override;
    PCT<IString> nextSliceToAnyOfNoCase(IString__Pos& pos, IString__TPtrParams<wchar_t const*> const& set,
                                        int* member) const override;

    // Counting non-overlapping matches in the whole string.
    int count(unsigned int c) const override;
    int countNoCase(unsigned int c) const override;
    int count(IString const& text) const override;
    int countNoCase(IString const& text) const override;
    int count(char const* text) const override;
    int countNoCase(char const* text) const override;
    int count(wchar_t const* text) const override;
    int countNoCase(wchar_t const* text) const override;
    int countAnyOf(IString__TParams<unsigned int> const& set) const override;
    int countAnyOfNoCase(IString__TParams<unsigned int> const& set) const override;
    int countAnyOf(IString__TParams<char> const& set) const override;
    int countAnyOfNoCase(IString__TParams<char> const& set) const override;
    int countAnyOf(IString__TParams<wchar_t> const& set) const override;
    int countAnyOfNoCase(IString__TParams<wchar_t> const& set) const override;
    int countAnyOf(IString__TPtrParams<PC<IString> > const& set) const override;
    int countAnyOfNoCase(IString__TPtrParams<PC<IString> > const& set) const override;
    int countAnyOf(IString__TPtrParams<char const*> const& set) const override;
    int countAnyOfNoCase(IString__TPtrParams<char const*> const& set) const override;
    int countAnyOf(IString__TPtrParams<wchar_t const*> const& set) const override;
    int countAnyOfNoCase(IString__TPtrParams<wchar_t const*> const& set) const override;

    // Trimming: a slice without the character (or the set's characters) at the ends.
    PCT<IString> cloneTrim(unsigned int c) const override;
    PCT<IString> cloneTrimNoCase(unsigned int c) const override;
    PCT<IString> cloneTrimLeft(unsigned int c) const override;
    PCT<IString> cloneTrimLeftNoCase(unsigned int c) const override;
    PCT<IString> cloneTrimRight(unsigned int c) const override;
    PCT<IString> cloneTrimRightNoCase(unsigned int c) const override;
    PCT<IString> cloneTrimAnyOf(IString__TParams<unsigned int> const& set) const override;
    PCT<IString> cloneTrimAnyOfNoCase(IString__TParams<unsigned int> const& set) const override;
    PCT<IString> cloneTrimAnyOfLeft(IString__TParams<unsigned int> const& set) const override;
    PCT<IString> cloneTrimAnyOfLeftNoCase(IString__TParams<unsigned int> const& set) const override;
    PCT<IString> cloneTrimAnyOfRight(IString__TParams<unsigned int> const& set) const override;
    PCT<IString> cloneTrimAnyOfRightNoCase(IString__TParams<unsigned int> const& set) const override;
    PCT<IString> cloneTrimAnyOf(IString__TParams<char> const& set) const override;
    PCT<IString> cloneTrimAnyOfNoCase(IString__TParams<char> const& set) const override;
    PCT<IString> cloneTrimAnyOfLeft(IString__TParams<char> const& set) const override;
    PCT<IString> cloneTrimAnyOfLeftNoCase(IString__TParams<char> const& set) const override;
    PCT<IString> cloneTrimAnyOfRight(IString__TParams<char> const& set) const override;
    PCT<IString> cloneTrimAnyOfRightNoCase(IString__TParams<char> const& set) const override;
    PCT<IString> cloneTrimAnyOf(IString__TParams<wchar_t> const& set) const override;
    PCT<IString> cloneTrimAnyOfNoCase(IString__TParams<wchar_t> const& set) const override;
    PCT<IString> cloneTrimAnyOfLeft(IString__TParams<wchar_t> const& set) const override;
    PCT<IString> cloneTrimAnyOfLeftNoCase(IString__TParams<wchar_t> const& set) const override;
    PCT<IString> cloneTrimAnyOfRight(IString__TParams<wchar_t> const& set) const override;
    PCT<IString> cloneTrimAnyOfRightNoCase(IString__TParams<wchar_t> const& set) const override;

    // Replacing every match, left to right; the object itself when nothing matches.
    PCT<IString> cloneReplace(unsigned int search, unsigned int replacement) const override;
    PCT<IString> cloneReplaceNoCase(unsigned int search, unsigned int replacement) const override;
    PCT<IString> cloneReplace(IString const& search, IString const& replacement) const override;
    PCT<IString> cloneReplaceNoCase(IString const& search, IString const& replacement) const override;
    PCT<IString> cloneReplace(char const* search, char const* replacement) const override;
    PCT<IString> cloneReplaceNoCase(char const* search, char const* replacement) const override;
    PCT<IString> cloneReplace(wchar_t const* search, wchar_t const* replacement) const override;
    PCT<IString> cloneReplaceNoCase(wchar_t const* search, wchar_t const* replacement) const override;
    PCT<IString> cloneReplaceAnyOf(IString__TParams<unsigned int> const& set,
                                   unsigned int replacement) const override;
    PCT<IString> cloneReplaceAnyOfNoCase(IString__TParams<unsigned int> const& set,
                                         unsigned int replacement) const override;
    PCT<IString> cloneReplaceAnyOf(IString__TParams<char> const& set,
                                   unsigned int replacement) const override;
    PCT<IString> cloneReplaceAnyOfNoCase(IString__TParams<char> const& set,
                                         unsigned int replacement) const override;
    PCT<IString> cloneReplaceAnyOf(IString__TParams<wchar_t> const& set,
                                   unsigned int replacement) const override;
    PCT<IString> cloneReplaceAnyOfNoCase(IString__TParams<wchar_t> const& set,
                                         unsigned int replacement) const override;
    PCT<IString> cloneReplaceAnyOf(IString__TParams<unsigned int> const& set,
                                   IString const& replacement) const override;
    PCT<IString> cloneReplaceAnyOfNoCase(IString__TParams<unsigned int> const& set,
                                         IString const& replacement) const override;
    PCT<IString> cloneReplaceAnyOf(IString__TParams<char> const& set,
                                   IString const& replacement) const override;
    PCT<IString> cloneReplaceAnyOfNoCase(IString__TParams<char> const& set,
                                         IString const& replacement) const override;
    PCT<IString> cloneReplaceAnyOf(IString__TParams<wchar_t> const& set,
                                   IString const& replacement) const override;
    PCT<IString> cloneReplaceAnyOfNoCase(IString__TParams<wchar_t> const& set,
                                         IString const& replacement) const override;
    PCT<IString> cloneReplaceAnyOf(IString__TPtrParams<PC<IString> > const& set,
                                   IString const& replacement) const override;
    PCT<IString> cloneReplaceAnyOfNoCase(IString__TPtrParams<PC<IString> > const& set,
                                         IString const& replacement) const override;
    PCT<IString> cloneReplaceAnyOf(IString__TPtrParams<char const*> const& set,
                                   char const* replacement) const override;
    PCT<IString> cloneReplaceAnyOfNoCase(IString__TPtrParams<char const*> const& set,
                                         char const* replacement) const override;
    PCT<IString> cloneReplaceAnyOf(IString__TPtrParams<wchar_t const*> const& set,
                                   wchar_t const* replacement) const override;
    PCT<IString> cloneReplaceAnyOfNoCase(IString__TPtrParams<wchar_t const*> const& set,
                                         wchar_t const* replacement) const override;

    // Case mapping through the Unicode tables; the object itself when nothing changes.
    PCT<IString> toLower() const override;
    PCT<IString> toUpper() const override;

    // The object core.
    bool isNull() const override;
    int getEncodingID() const override;
    bool hasEncoding(int id) const override;
    PC<ICharEncoding> getEncoding() const override;
    int getLength() const override;
    bool isEmpty() const override;
    bool isZeroTerminated() const override;
    PCT<IString> toZ() const override;
    unsigned char const* getData() const override;
    int getDataBytes() const override;

    // A new UTF-8 copy of this text.
    PT<CString> toDefaultUnicode() const;

    // Sizes and encodes characters in this string's encoding.
    bool getEncodedSize(unsigned int c, int& bytes, int& chars) const;
    int encode(unsigned int c, unsigned char* buffer, int bufferBytes, int offset) const;
    bool getEncodedSize(CStringDataIterator& it, int& bytes, int& chars) const;
    int encode(CStringDataIterator& it, unsigned char* buffer, int bufferBytes, int offset) const;

    // A set of characters as an iterator over its items: Latin-1 items, or code
    // points in 32-bit units. The pack's count is made known first.
    class ZUVO_API CAnyOfCharsIterator : public CStringDataIterator {
    public:
        explicit CAnyOfCharsIterator(IString__TParams<wchar_t> const& set);
        explicit CAnyOfCharsIterator(IString__TParams<char> const& set);
        explicit CAnyOfCharsIterator(IString__TParams<unsigned int> const& set);
    };

    // Workers. Other texts and sets come as iterators standing at their first
    // character; with caseSensitive false characters are compared through charToLower.

    // Comparison.
    int compareIt(CStringDataIterator& other, IString__Pos const& start, int maximum,
                  bool prefixMode) const;
    int compareNoCaseIt(CStringDataIterator& other, IString__Pos const& start, int maximum,
                        bool prefixMode) const;
    bool equalsIt(CStringDataIterator& other, IString__Pos const& start, int maximum) const;
    bool equalsIt(CStringDataIterator& other, int start, int maximum) const;
    bool equalsNoCaseIt(CStringDataIterator& other, IString__Pos const& start, int maximum) const;
    bool equalsNoCaseIt(CStringDataIterator& other, int start, int maximum) const;
    bool startsWithIt(CStringDataIterator& other, IString__Pos const& start) const;
    bool startsWithNoCaseIt(CStringDataIterator& other, IString__Pos const& start) const;
    bool endsWithIt(CStringDataIterator& other) const;
    bool endsWithNoCaseIt(CStringDataIterator& other) const;

    // Searching; nothing found is PosNone.
    IString__Pos findChar(unsigned int c, IString__Pos const& start, bool caseSensitive) const;
    IString__Pos reverseFindChar(unsigned int c, IString__Pos const& start, bool caseSensitive) const;
    int countChar(unsigned int c, bool caseSensitive) const;
    IString__Pos findIt(CStringDataIterator& needle, IString__Pos const& start, bool caseSensitive) const;
    IString__Pos reverseFindIt(CStringDataIterator& needle, IString__Pos const& start,
                               bool caseSensitive) const;
    int countIt(CStringDataIterator& needle, bool caseSensitive) const;
    // Characters the iterator passes from where it stands before one equal to c; -1 if none.
    int findCharInIterator(CStringDataIterator& it, unsigned int c, bool caseSensitive) const;
    // The first or last character that is not c, or not in the set.
    IString__Pos findOtherThan(unsigned int c, bool caseSensitive) const;
    IString__Pos reverseFindOtherThan(unsigned int c, bool caseSensitive) const;
    IString__Pos findOtherThan(CStringDataIterator& set, bool caseSensitive) const;
    IString__Pos reverseFindOtherThan(CStringDataIterator set, bool caseSensitive) const;

    // Sets; `member` (may be null) receives the member index found, or -1.
    IString__Pos findAnyOfIt(CStringDataIterator& set, IString__Pos const& start, int* member,
                             bool caseSensitive) const;
    IString__Pos reverseFindAnyOfIt(CStringDataIterator& set, IString__Pos const& start, int* member,
                                    bool caseSensitive) const;
    int countAnyOf_Chars_It(CStringDataIterator& set, bool caseSensitive) const;
    template <class P>
    IString__Pos findAnyOfStrings(P const& set, IString__Pos const& start, int* member,
                                  bool caseSensitive) const;
    template <class P>
    IString__Pos reverseFindAnyOfStrings(P const& set, IString__Pos const& start, int* member,
                                         bool caseSensitive) const;
    template <class P> int countAnyOf_Strings(P const& set, bool caseSensitive) const;

    // Tokenizing and trimming.
    PCT<IString> nextSliceTo_Char(IString__Pos& pos, unsigned int separator, bool caseSensitive) const;
    PCT<IString> nextSliceTo_It(IString__Pos& pos, CStringDataIterator& separator,
                                bool caseSensitive) const;
    PCT<IString> nextSliceToAnyOf_Chars_It(IString__Pos& pos, CStringDataIterator& set, int* member,
                                           bool caseSensitive) const;
    template <class P>
    PCT<IString> nextSliceToAnyOf_Strings(IString__Pos& pos, P const& set, int* member,
                                          bool caseSensitive) const;
    template <class T>
    PCT<IString> cloneTrim_Impl(T& what, bool trimLeft, bool trimRight, bool caseSensitive) const;

    // Building.
    PCT<IString> cloneReplaceSectionIt(IString__Pos const& start, int count,
                                       CStringDataIterator& text) const;
    // The first match at or after `from`: true with its start and end.
    bool findForReplace(unsigned int search, IString__Pos const& from, bool caseSensitive,
                        IString__Pos& matchStart, IString__Pos& matchEnd) const;
    bool findForReplace(CStringDataIterator& search, IString__Pos const& from, bool caseSensitive,
                        IString__Pos& matchStart, IString__Pos& matchEnd) const;
    bool findForReplace(CAnyOfCharsIterator& set, IString__Pos const& from, bool caseSensitive,
                        IString__Pos& matchStart, IString__Pos& matchEnd) const;
    bool findForReplace(IString__TPtrParams<PC<IString> > const& set, IString__Pos const& from,
                        bool caseSensitive, IString__Pos& matchStart, IString__Pos& matchEnd) const;
    bool findForReplace(IString__TPtrParams<char const*> const& set, IString__Pos const& from,
                        bool caseSensitive, IString__Pos& matchStart, IString__Pos& matchEnd) const;
    bool findForReplace(IString__TPtrParams<wchar_t const*> const& set, IString__Pos const& from,
                        bool caseSensitive, IString__Pos& matchStart, IString__Pos& matchEnd) const;
    template <class P>
    bool findForReplace_AnyOfStringsTemplate(P const& set, IString__Pos const& from, bool caseSensitive,
                                             IString__Pos& matchStart, IString__Pos& matchEnd) const;
    template <class S, class R>
    PCT<IString> cloneReplaceTemplate(S& search, R& replacement, bool caseSensitive) const;
    template <unsigned int (*Map)(unsigned int)> PCT<IString> toFiltered() const;

protected:
    void construct(unsigned char const* bytes, int byteCount, int chars, bool terminated,
                   ICharEncoding const* textEncoding, DataHandling mode);
    // The transcoding constructor's work between the encodings whose rules the
    // library holds; false for the others.
    bool transcodeDirectly(IString const& source, ICharEncoding const* target);
    // An iterator over this string's own text.
    void initIterator(CStringDataIterator& it, IString__Pos const& start, bool forwards = true) const;
    // The end of the text: (length, byte count).
    IString__Pos endPos() const { return IString__Pos{charCount, dataBytes}; }
    // A position of this string for one that may not be: -1 and indexes past the
    // end give the end, indexes below -1 the beginning, and a byte offset outside
    // the data is found again from the index.
    IString__Pos clampPos(IString__Pos const& pos) const;
    // Sets `it` up over the characters at or before the start (all of them for -1
    // or an index past the end): backwards from there, or, when the encoding cannot
    // step backwards, forwards from the beginning up to lastIndex. False when there
    // is nothing to look at.
    bool initReverseScan(CStringDataIterator& it, IString__Pos const& start, int& lastIndex) const;

    unsigned char const* data;
    int dataBytes;
    bool zeroTerminated;
    bool ownsData;
    PC<ICharEncoding> encoding;
    int charCount;

    // The index of a position that this object worked out from an index of its
    // own (never one a caller passed in), kept for the next indexToPos.
    int rememberPos(IString__Pos const& pos) const;

private:
    // The last (index, byte offset) pair that indexToPos worked out, packed in one
    // word so that threads reading the same object see a whole pair: a later index
    // is found from there instead of from the start of the text.
    mutable std::atomic<uint64_t> lastIndexPos;
};

// A string over part of another string's bytes; keeps that string alive.
class ZUVO_API CStringSlice : public CString {
public:
    CStringSlice(unsigned char const* bytes, int byteCount, int chars,
                 PC<ICharEncoding> const& textEncoding, CString const* parentString);
    ~CStringSlice() override;

protected:
    PC<IBase> parent;
};

// ---------------------------------------------------------------- concrete classes

// Each binds its objects to one encoding. A length of -1 reads up to the terminator
// and marks the object zero-terminated; a character count of -1 counts.
#define ZUVO_STRING_NULL_INSTANCE                                                 \
public:                                                                           \
    static P<IString>& getNullInstance();                                         \
    static PT<IString> createNullInstance();

class ZUVO_API CLatin1String : public CString {
public:
    CLatin1String(char const* text, int length = -1, DataHandling mode = DataCopy);
    explicit CLatin1String(IString const& source);
    ~CLatin1String() override;
    ZUVO_STRING_NULL_INSTANCE
};

class ZUVO_API CUTF8String : public CString {
public:
    CUTF8String(unsigned char const* bytes, int byteCount = -1, int chars = -1,
                DataHandling mode = DataCopy);
    explicit CUTF8String(IString const& source);
    ~CUTF8String() override;
    ZUVO_STRING_NULL_INSTANCE
};

class ZUVO_API CUTF16String : public CString {
public:
    // An odd byte count drops the last byte.
    CUTF16String(unsigned char const* bytes, int byteCount = -1, int chars = -1,
                 DataHandling mode = DataCopy);
    explicit CUTF16String(IString const& source);
    ~CUTF16String() override;
    ZUVO_STRING_NULL_INSTANCE
};

// The count is in 32-bit units.
class ZUVO_API CUTF32String : public CString {
public:
    CUTF32String(unsigned int const* units, int unitCount = -1, DataHandling mode = DataCopy);
    explicit CUTF32String(IString const& source);
    ~CUTF32String() override;
    ZUVO_STRING_NULL_INSTANCE
};

// Wide characters (UTF-32); the length is in bytes.
class ZUVO_API CWCharString : public CString {
public:
    CWCharString(wchar_t const* text, int byteCount = -1, int chars = -1, DataHandling mode = DataCopy);
    explicit CWCharString(IString const& source);
    ~CWCharString() override;
    ZUVO_STRING_NULL_INSTANCE
};

// The C library's multibyte encoding of the current locale; always copies.
class ZUVO_API CCPString : public CString {
public:
    CCPString(unsigned char const* bytes, int byteCount = -1, int chars = -1);
    explicit CCPString(IString const& source);
    ~CCPString() override;
    ZUVO_STRING_NULL_INSTANCE
};

#undef ZUVO_STRING_NULL_INSTANCE

// The null instance of a string class: empty, and isNull() answers true.
template <class U, class S> class TNullString : public S {
public:
    explicit TNullString(U const* emptyText) : S(emptyText) {}
    ~TNullString() override {}
    bool isNull() const override { return true; }
};

// The process-wide empty string and its creation.
ZUVO_API PT<IString> createEmptyStringInstance();

} // namespace zuvo

#endif
