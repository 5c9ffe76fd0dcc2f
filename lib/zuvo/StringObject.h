// The string object implementation: CString over encoded bytes and an encoding,
// slices, the batched data iterator, the concrete classes per encoding and their
// null instances.
#ifndef ZUVO_STRINGOBJECT_H
#define ZUVO_STRINGOBJECT_H

#include "zuvo/CharEncoding.h"
#include "zuvo/String.h"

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

    // Hashing, ordering and equality.
    int calcHashValue() const override;
    int compareObject(IBase const& other) const override;
    bool equals(IString const& other, int start, int count) const override;
    bool equals(char const* other, int start, int count) const override;
    bool equals(wchar_t const* other, int start, int count) const override;

    // Building.
    PCT<IString> cloneAppend(IString const& text) const override;
    PCT<IString> cloneAppend(char const* text) const override;
    PCT<IString> cloneAppend(wchar_t const* text) const override;
    PCT<IString> clonePrepend(IString const& text) const override;
    PCT<IString> clonePrepend(char const* text) const override;
    PCT<IString> clonePrepend(wchar_t const* text) const override;
    PCT<IString> cloneReplace(IString const& search, IString const& replacement) const override;
    PCT<IString> cloneReplace(char const* search, char const* replacement) const override;
    PCT<IString> cloneReplace(wchar_t const* search, wchar_t const* replacement) const override;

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

    // Workers over another text's iterator, which stands at its first character.
    int compareIt(CStringDataIterator& other, IString__Pos const& start, int maximum,
                  bool prefixMode) const;
    bool equalsIt(CStringDataIterator& other, IString__Pos const& start, int maximum) const;
    bool equalsIt(CStringDataIterator& other, int start, int maximum) const;
    IString__Pos findIt(CStringDataIterator& needle, IString__Pos const& start) const;
    PCT<IString> cloneReplaceSectionIt(IString__Pos const& start, int count,
                                       CStringDataIterator& text) const;
    bool findForReplace(CStringDataIterator& search, IString__Pos const& from,
                        IString__Pos& matchStart, IString__Pos& matchEnd) const;
    PCT<IString> cloneReplaceTemplate(CStringDataIterator& search,
                                      CStringDataIterator& replacement) const;

protected:
    void construct(unsigned char const* bytes, int byteCount, int chars, bool terminated,
                   ICharEncoding const* textEncoding, DataHandling mode);
    // A forward iterator over this string's own text.
    void initIterator(CStringDataIterator& it, IString__Pos const& start, bool forwards = true) const;

    unsigned char const* data;
    int dataBytes;
    bool zeroTerminated;
    bool ownsData;
    PC<ICharEncoding> encoding;
    int charCount;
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
    static PT<IString> createNullInstance();                                      \
    static bool& nullInstanceReinitGuard();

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
ZUVO_API bool& emptyStringReinitGuard();

} // namespace zuvo

#endif
