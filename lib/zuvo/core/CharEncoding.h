// The character encodings of string objects: shared, stateless objects that decode,
// count, step through and encode the bytes of a text.
#ifndef ZUVO_CHARENCODING_H
#define ZUVO_CHARENCODING_H

#include "zuvo/core/Global.h"
#include "zuvo/core/Object.h"

namespace zuvo {

// Text is a buffer (data, length in bytes) and a byte offset; results are byte
// offsets into the same buffer, -1 meaning none.
class ZUVO_API ICharEncoding : public virtual IBase {
public:
    virtual int getID() const = 0;
    virtual char const* getName() const = 0;
    virtual int getMaxEncodedCharBytes() const = 0;
    // Offset after the written bytes; the offset unchanged when nothing was written.
    virtual int encodeChar(unsigned int c, unsigned char* data, int length, int offset) const = 0;
    // Bytes the character takes; 0 when it cannot be encoded.
    virtual int getEncodedCharBytes(unsigned int c) const = 0;
    virtual int getEncodedSequenceLength(unsigned char const* data, int length, int offset) const = 0;
    // Characters from the offset to the end; bytes that begin none are skipped.
    virtual int getEncodedSequenceCount(unsigned char const* data, int length, int offset) const = 0;
    // Byte length of a text before its zero code unit.
    virtual int findZeroTerminator(unsigned char const* data) const = 0;
    virtual int indexToOffset(unsigned char const* data, int length, int index) const = 0;
    virtual int guessValidCharBeginning(unsigned char const* data, int length, int offset) const = 0;
    virtual int decodeCharStrict(unsigned int& c, unsigned char const* data, int length,
                                 int offset) const = 0;
    virtual int decodeChar(unsigned int& c, unsigned char const* data, int length, int offset) const = 0;
    // Whether the backward operations work.
    virtual bool canFindPrevChar() const = 0;
    virtual int findPrevChar(unsigned char const* data, int length, int offset) const = 0;
    virtual int decodePrevCharStrict(unsigned int& c, unsigned char const* data, int length,
                                     int offset) const = 0;
    virtual int decodePrevChar(unsigned int& c, unsigned char const* data, int length,
                               int offset) const = 0;
    // Decodes up to maxChars characters from the offset; returns the offset after the last.
    // offsets (may be null) receives where each character's search began.
    virtual int decodeChars(unsigned int* chars, int maxChars, int& count, unsigned char const* data,
                            int length, int offset, int* offsets) const = 0;
    // Decodes up to maxChars characters before the offset, nearest first; returns where
    // the earliest begins. offsets (may be null) receives where each one begins.
    virtual int decodePrevChars(unsigned int* chars, int maxChars, int& count,
                                unsigned char const* data, int length, int offset,
                                int* offsets) const = 0;
};

#define ZUVO_CHAR_ENCODING_MEMBERS                                                       \
    int getID() const override;                                                          \
    char const* getName() const override;                                                \
    int getMaxEncodedCharBytes() const override;                                         \
    int encodeChar(unsigned int c, unsigned char* data, int length, int offset) const override; \
    int getEncodedCharBytes(unsigned int c) const override;                              \
    int getEncodedSequenceLength(unsigned char const* data, int length, int offset) const override; \
    int getEncodedSequenceCount(unsigned char const* data, int length, int offset) const override; \
    int findZeroTerminator(unsigned char const* data) const override;                    \
    int indexToOffset(unsigned char const* data, int length, int index) const override;  \
    int guessValidCharBeginning(unsigned char const* data, int length, int offset) const override; \
    int decodeCharStrict(unsigned int& c, unsigned char const* data, int length,         \
                         int offset) const override;                                     \
    int decodeChar(unsigned int& c, unsigned char const* data, int length, int offset) const override; \
    bool canFindPrevChar() const override;                                               \
    int findPrevChar(unsigned char const* data, int length, int offset) const override;  \
    int decodePrevCharStrict(unsigned int& c, unsigned char const* data, int length,     \
                             int offset) const override;                                 \
    int decodePrevChar(unsigned int& c, unsigned char const* data, int length,           \
                       int offset) const override;                                       \
    int decodeChars(unsigned int* chars, int maxChars, int& count, unsigned char const* data, \
                    int length, int offset, int* offsets) const override;                \
    int decodePrevChars(unsigned int* chars, int maxChars, int& count,                   \
                        unsigned char const* data, int length, int offset,               \
                        int* offsets) const override;

// One byte per character; characters above 255 are written as "?".
class ZUVO_API CLatin1CharEncoding : public CObject, public virtual ICharEncoding {
public:
    static constexpr int ID = 0x3154414c;
    ZUVO_CHAR_ENCODING_MEMBERS
    ZUVO_DECLARE_CLASS_GLOBAL_INSTANCE(CLatin1CharEncoding)
};

class ZUVO_API CUTF8CharEncoding : public CObject, public virtual ICharEncoding {
public:
    static constexpr int ID = 0x38465455;
    ZUVO_CHAR_ENCODING_MEMBERS
    ZUVO_DECLARE_CLASS_GLOBAL_INSTANCE(CUTF8CharEncoding)
};

// 16-bit units in the host's byte order, no byte-order mark.
class ZUVO_API CUTF16CharEncoding : public CObject, public virtual ICharEncoding {
public:
    static constexpr int ID = 0x36314655;
    ZUVO_CHAR_ENCODING_MEMBERS
    ZUVO_DECLARE_CLASS_GLOBAL_INSTANCE(CUTF16CharEncoding)
};

// 32-bit units in the host's byte order; any value is a character. Wide-character
// strings use it as well.
class ZUVO_API CUTF32CharEncoding : public CObject, public virtual ICharEncoding {
public:
    static constexpr int ID = 0x32334655;
    ZUVO_CHAR_ENCODING_MEMBERS
    ZUVO_DECLARE_CLASS_GLOBAL_INSTANCE(CUTF32CharEncoding)
};

// The C library's multibyte encoding of the current locale. It cannot step
// backwards: the backward operations throw CMethodNotImplementedError.
class ZUVO_API CCPCharEncoding : public CObject, public virtual ICharEncoding {
public:
    static constexpr int ID = 0x47504443;
    ZUVO_CHAR_ENCODING_MEMBERS
    ZUVO_DECLARE_CLASS_GLOBAL_INSTANCE(CCPCharEncoding)
};

#undef ZUVO_CHAR_ENCODING_MEMBERS

} // namespace zuvo

#endif
