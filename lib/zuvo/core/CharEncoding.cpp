/*
 * Implements five text encodings over a caller's byte buffer, from single steps to bulk decoding.
 * Latin-1 and UTF-32 have fixed-width characters, so their answers come from arithmetic on the
 * offset and length. UTF-8 and UTF-16 forward nearly everything to shared codec functions, while
 * the code page encoding forwards its single steps and builds counting and bulk decoding out of
 * them. The methods here keep no position: a caller walks a text by passing the returned offset to
 * the next call. A failed single decoding step returns -1, whereas a bulk walk returns the offset
 * it reached and reports through count how much was decoded.
 */
#include "zuvo/core/CharEncoding.h"

#include <cstdint>
#include <cstring>

#include "zuvo/core/Exception.h"
#include "zuvo/core/StringCodec.h"
#include "zuvo/core/StringCodecInline.h"

namespace zuvo {

ZUVO_DEFINE_CLASS_CONSTANT_INSTANCE(CLatin1CharEncoding)
ZUVO_DEFINE_CLASS_CONSTANT_INSTANCE(CUTF8CharEncoding)
ZUVO_DEFINE_CLASS_CONSTANT_INSTANCE(CUTF16CharEncoding)
ZUVO_DEFINE_CLASS_CONSTANT_INSTANCE(CUTF32CharEncoding)
ZUVO_DEFINE_CLASS_CONSTANT_INSTANCE(CCPCharEncoding)

namespace {

// Characters from the offset to the end; bytes that begin no character are skipped.
int countingWalk(ICharEncoding const& e, unsigned char const* data, int length, int offset) {
    // A negative offset counts as nothing here, whereas the Latin-1 and UTF-32 counts treat it as
    // the start of the text.
    if (offset < 0 || offset >= length) return 0;
    int pos = offset;
    int count = 0;
    while (pos < length) {
        int n = e.getEncodedSequenceLength(data, length, pos);
        if (n == -1) {
            // No character begins at pos, so the walk resynchronizes: it moves to the next
            // plausible beginning and measures again there. The skipped bytes add nothing to the
            // count.
            pos = e.guessValidCharBeginning(data, length, pos);
            if (pos == -1) break;
            n = e.getEncodedSequenceLength(data, length, pos);
            // Guards progress after a resync. Adding a length of 0 or -1 would leave pos in place
            // or move it back, and the loop might never end.
            if (n < 1) break;
        }
        pos += n;
        ++count;
    }
    return count;
}

// Bulk decoding built on the virtual decodeChar, for an encoding without its own batch routine. It
// stops after maxChars characters or at the first position that does not decode, and returns that
// position. With two one-byte characters at offset 0, maxChars 4 and a decodeChar that fails at
// the end, count becomes 2, offsets receives 0, 1, 2 and the result is 2.
int bulkWalk(ICharEncoding const& e, unsigned int* chars, int maxChars, int& count,
             unsigned char const* data, int length, int offset, int* offsets) {
    count = 0;
    if (maxChars < 1) return offset;
    int pos = offset;
    for (;;) {
        // Stored before the decoding attempt, so after a failure offsets[count] tells where
        // decoding stopped. The array needs room for maxChars entries and no more, because the
        // walk returns before count can index past them.
        if (offsets) offsets[count] = pos;
        int end = e.decodeChar(chars[count], data, length, pos);
        if (end == -1) return pos;
        pos = end;
        if (++count >= maxChars) return pos;
    }
}

// Shared by the backward operations of the code page encoding. Being noreturn, it lets those int
// methods end without a return statement.
[[noreturn]] void throwNoBackwardStep() { throw CMethodNotImplementedError(String(), nullptr, nullptr); }

} // namespace

// ================================================================ Latin-1

int CLatin1CharEncoding::getID() const { return ID; }
char const* CLatin1CharEncoding::getName() const { return "Latin-1"; }
int CLatin1CharEncoding::getMaxEncodedCharBytes() const { return 1; }

// A full buffer is recognized by the unchanged offset; a character that does not fit Latin-1 still
// advances by one byte. 0xE9 is stored as that byte, while 0x20AC is stored as "?".
int CLatin1CharEncoding::encodeChar(unsigned int c, unsigned char* data, int length, int offset) const {
    if (offset < 0 || length - offset < 1) return offset;
    data[offset] = c < 256 ? static_cast<unsigned char>(c) : static_cast<unsigned char>('?');
    return offset + 1;
}

// Also 1 for values above 255, which agrees with encodeChar writing one replacement byte for them.
// Sizes summed from this method therefore match what is written.
int CLatin1CharEncoding::getEncodedCharBytes(unsigned int) const { return 1; }

// The sign test comes first, so the subtraction is not reached with a negative offset, where it
// could overflow.
int CLatin1CharEncoding::getEncodedSequenceLength(unsigned char const*, int length, int offset) const {
    return (offset >= 0 && length - offset >= 1) ? 1 : -1;
}

// With a length of 5, offset -2 gives 5 and offset 7 gives 0.
int CLatin1CharEncoding::getEncodedSequenceCount(unsigned char const*, int length, int offset) const {
    if (offset < 0) offset = 0;
    return length > offset ? length - offset : 0;
}

// The text must contain a zero byte, since nothing else bounds the scan.
int CLatin1CharEncoding::findZeroTerminator(unsigned char const* data) const {
    return static_cast<int>(std::strlen(reinterpret_cast<char const*>(data)));
}

// An index equal to the length is valid and yields the end of the text: for 5 bytes, index 5 gives
// 5 and index 6 gives -1. An index below 1 gives 0, even for an empty text.
int CLatin1CharEncoding::indexToOffset(unsigned char const*, int length, int index) const {
    if (index < 1) return 0;
    return index > length ? -1 : index;
}

// Any byte begins a character, so no search is needed; the end of the text itself gives -1.
int CLatin1CharEncoding::guessValidCharBeginning(unsigned char const*, int length, int offset) const {
    return (offset >= 0 && offset < length) ? offset : -1;
}

// No byte value is malformed in Latin-1, so strict and lenient decoding are the same.
int CLatin1CharEncoding::decodeCharStrict(unsigned int& c, unsigned char const* data, int length,
                                          int offset) const {
    return decodeChar(c, data, length, offset);
}

// On failure c is left as it was, so the caller must look at the result before using it.
int CLatin1CharEncoding::decodeChar(unsigned int& c, unsigned char const* data, int length,
                                    int offset) const {
    if (offset < 0 || offset >= length) return -1;
    c = data[offset];
    return offset + 1;
}

bool CLatin1CharEncoding::canFindPrevChar() const { return true; }

// The offset may equal the length, which is how a backward walk starts from the end of the text.
int CLatin1CharEncoding::findPrevChar(unsigned char const*, int length, int offset) const {
    return (offset > 0 && offset <= length) ? offset - 1 : -1;
}

int CLatin1CharEncoding::decodePrevCharStrict(unsigned int& c, unsigned char const* data, int length,
                                              int offset) const {
    return decodePrevChar(c, data, length, offset);
}

// The result is where the decoded byte lies and serves as the next offset. From the end of a
// 3-byte text the calls return 2, 1, 0 and then -1.
int CLatin1CharEncoding::decodePrevChar(unsigned int& c, unsigned char const* data, int length,
                                        int offset) const {
    if (offset <= 0 || offset > length) return -1;
    c = data[offset - 1];
    return offset - 1;
}

// The bulk walks of the fixed-width encodings and of UTF-8 and UTF-16 run
// without a virtual call per character; they give what the walks through
// decodeChar and decodePrevChar give.
int CLatin1CharEncoding::decodeChars(unsigned int* chars, int maxChars, int& count,
                                     unsigned char const* data, int length, int offset,
                                     int* offsets) const {
    count = 0;
    if (maxChars < 1) return offset;
    // Nothing can be decoded from here, yet offsets still receives the failing position, as it
    // would in a walk through decodeChar.
    if (offset < 0 || offset >= length) {
        if (offsets) offsets[0] = offset;
        return offset;
    }
    // The range check above keeps this difference positive. For length 5, offset 3 and maxChars
    // 10, n is 2: bytes 3 and 4 are decoded, offsets gets 3, 4, 5 and the result is 5. With
    // maxChars 2 the characters are the same, but offsets gets only 3 and 4.
    int n = length - offset < maxChars ? length - offset : maxChars;
    for (int i = 0; i < n; ++i) chars[i] = data[offset + i];
    if (offsets) {
        // One entry more when the text ended first: where decoding failed.
        int entries = n < maxChars ? n + 1 : n;
        for (int i = 0; i < entries; ++i) offsets[i] = offset + i;
    }
    count = n;
    return offset + n;
}

int CLatin1CharEncoding::decodePrevChars(unsigned int* chars, int maxChars, int& count,
                                         unsigned char const* data, int length, int offset,
                                         int* offsets) const {
    count = 0;
    // Unlike the forward walk, a start that cannot be decoded leaves offsets untouched.
    if (maxChars < 1 || offset <= 0 || offset > length) return offset;
    int n = offset < maxChars ? offset : maxChars;
    for (int i = 0; i < n; ++i) {
        // Characters come out in reverse text order. From offset 5 with maxChars 3, bytes 4, 3 and
        // 2 are read in that order and the method returns 2.
        chars[i] = data[offset - 1 - i];
        if (offsets) offsets[i] = offset - 1 - i;
    }
    count = n;
    return offset - n;
}

// ================================================================ UTF-8

int CUTF8CharEncoding::getID() const { return ID; }
char const* CUTF8CharEncoding::getName() const { return "UTF-8"; }
int CUTF8CharEncoding::getMaxEncodedCharBytes() const { return utf8GetMaxEncodedCharBytes(); }

int CUTF8CharEncoding::encodeChar(unsigned int c, unsigned char* data, int length, int offset) const {
    return utf8EncodeChar(c, data, length, offset);
}

int CUTF8CharEncoding::getEncodedCharBytes(unsigned int c) const { return utf8GetEncodedCharBytes(c); }

int CUTF8CharEncoding::getEncodedSequenceLength(unsigned char const* data, int length, int offset) const {
    return utf8GetEncodedSequenceLength(data, length, offset);
}

int CUTF8CharEncoding::getEncodedSequenceCount(unsigned char const* data, int length, int offset) const {
    return codec::utf8Count(data, length, offset);
}

// A byte scan is enough because UTF-8 uses the zero byte only for character 0; the bytes of longer
// sequences are all 0x80 or above.
int CUTF8CharEncoding::findZeroTerminator(unsigned char const* data) const {
    return static_cast<int>(std::strlen(reinterpret_cast<char const*>(data)));
}

int CUTF8CharEncoding::indexToOffset(unsigned char const* data, int length, int index) const {
    return codec::utf8IndexToOffset(data, length, index);
}

int CUTF8CharEncoding::guessValidCharBeginning(unsigned char const* data, int length, int offset) const {
    return utf8GuessValidCharBeginning(data, length, offset);
}

int CUTF8CharEncoding::decodeCharStrict(unsigned int& c, unsigned char const* data, int length,
                                        int offset) const {
    return utf8DecodeCharStrict(c, data, length, offset);
}

// The lenient forward step. Its treatment of malformed bytes is shared by contract with the batch
// decoder behind decodeChars, so a change to one must be made in the other.
int CUTF8CharEncoding::decodeChar(unsigned int& c, unsigned char const* data, int length,
                                  int offset) const {
    return codec::utf8DecodeLax(c, data, length, offset);
}

bool CUTF8CharEncoding::canFindPrevChar() const { return true; }

int CUTF8CharEncoding::findPrevChar(unsigned char const* data, int length, int offset) const {
    return utf8FindPrevChar(data, length, offset);
}

int CUTF8CharEncoding::decodePrevCharStrict(unsigned int& c, unsigned char const* data, int length,
                                            int offset) const {
    return utf8DecodePrevCharStrict(c, data, length, offset);
}

int CUTF8CharEncoding::decodePrevChar(unsigned int& c, unsigned char const* data, int length,
                                      int offset) const {
    return utf8DecodePrevChar(c, data, length, offset);
}

int CUTF8CharEncoding::decodeChars(unsigned int* chars, int maxChars, int& count,
                                   unsigned char const* data, int length, int offset,
                                   int* offsets) const {
    return codec::utf8DecodeBatch(chars, maxChars, count, data, length, offset, offsets);
}

// Has to agree with repeated calls of decodePrevChar, which goes through utf8DecodePrevChar rather
// than through a codec function, so the two are kept in step by hand.
int CUTF8CharEncoding::decodePrevChars(unsigned int* chars, int maxChars, int& count,
                                       unsigned char const* data, int length, int offset,
                                       int* offsets) const {
    return codec::utf8DecodePrevBatch(chars, maxChars, count, data, length, offset, offsets);
}

// ================================================================ UTF-16

int CUTF16CharEncoding::getID() const { return ID; }
char const* CUTF16CharEncoding::getName() const { return "UTF-16"; }
int CUTF16CharEncoding::getMaxEncodedCharBytes() const { return utf16GetMaxEncodedCharBytes(); }

int CUTF16CharEncoding::encodeChar(unsigned int c, unsigned char* data, int length, int offset) const {
    return utf16EncodeChar(c, data, length, offset);
}

int CUTF16CharEncoding::getEncodedCharBytes(unsigned int c) const { return utf16GetEncodedCharBytes(c); }

int CUTF16CharEncoding::getEncodedSequenceLength(unsigned char const* data, int length,
                                                 int offset) const {
    return utf16GetEncodedSequenceLength(data, length, offset);
}

int CUTF16CharEncoding::getEncodedSequenceCount(unsigned char const* data, int length,
                                                int offset) const {
    return codec::utf16Count(data, length, offset);
}

// Looks for a zero 16-bit unit at even distances from data, and returns bytes, not units. A byte
// scan would not do: on a little-endian host "A" is stored as 41 00 and would end the text after
// one byte. The text must be terminated, as there is no length to stop at.
int CUTF16CharEncoding::findZeroTerminator(unsigned char const* data) const {
    int bytes = 0;
    for (;;) {
        uint16_t u;
        // Copying the unit avoids a misaligned read, since data is a plain byte pointer that need
        // not be even.
        std::memcpy(&u, data + bytes, 2);
        if (u == 0) return bytes;
        bytes += 2;
    }
}

int CUTF16CharEncoding::indexToOffset(unsigned char const* data, int length, int index) const {
    return codec::utf16IndexToOffset(data, length, index);
}

int CUTF16CharEncoding::guessValidCharBeginning(unsigned char const* data, int length,
                                                int offset) const {
    return utf16GuessValidCharBeginning(data, length, offset);
}

int CUTF16CharEncoding::decodeCharStrict(unsigned int& c, unsigned char const* data, int length,
                                         int offset) const {
    return utf16DecodeCharStrict(c, data, length, offset);
}

// Lenient counterpart of decodeCharStrict; decodeChars must deliver the same characters and
// offsets as repeated calls of this method.
int CUTF16CharEncoding::decodeChar(unsigned int& c, unsigned char const* data, int length,
                                   int offset) const {
    return codec::utf16DecodeLax(c, data, length, offset);
}

bool CUTF16CharEncoding::canFindPrevChar() const { return true; }

int CUTF16CharEncoding::findPrevChar(unsigned char const* data, int length, int offset) const {
    return utf16FindPrevChar(data, length, offset);
}

int CUTF16CharEncoding::decodePrevCharStrict(unsigned int& c, unsigned char const* data, int length,
                                             int offset) const {
    return utf16DecodePrevCharStrict(c, data, length, offset);
}

int CUTF16CharEncoding::decodePrevChar(unsigned int& c, unsigned char const* data, int length,
                                       int offset) const {
    return utf16DecodePrevChar(c, data, length, offset);
}

int CUTF16CharEncoding::decodeChars(unsigned int* chars, int maxChars, int& count,
                                    unsigned char const* data, int length, int offset,
                                    int* offsets) const {
    return codec::utf16DecodeBatch(chars, maxChars, count, data, length, offset, offsets);
}

int CUTF16CharEncoding::decodePrevChars(unsigned int* chars, int maxChars, int& count,
                                        unsigned char const* data, int length, int offset,
                                        int* offsets) const {
    return codec::utf16DecodePrevBatch(chars, maxChars, count, data, length, offset, offsets);
}

// ================================================================ UTF-32

int CUTF32CharEncoding::getID() const { return ID; }
char const* CUTF32CharEncoding::getName() const { return "UTF-32"; }
int CUTF32CharEncoding::getMaxEncodedCharBytes() const { return 4; }

// Writes the value unchecked, in host byte order, and only when all four bytes fit, so a partial
// unit is not left behind. The copy also permits an offset that is not a multiple of four.
int CUTF32CharEncoding::encodeChar(unsigned int c, unsigned char* data, int length, int offset) const {
    if (offset < 0 || length - offset < 4) return offset;
    uint32_t u = c;
    std::memcpy(data + offset, &u, 4);
    return offset + 4;
}

int CUTF32CharEncoding::getEncodedCharBytes(unsigned int) const { return 4; }

// Any four bytes form a character, so only the remaining room matters: in 10 bytes, offset 6 gives
// 4 and offset 8 gives -1.
int CUTF32CharEncoding::getEncodedSequenceLength(unsigned char const*, int length, int offset) const {
    return (offset >= 0 && length - offset >= 4) ? 4 : -1;
}

// The division drops an incomplete unit at the end: 11 bytes from offset 0 count as 2 characters.
int CUTF32CharEncoding::getEncodedSequenceCount(unsigned char const*, int length, int offset) const {
    if (offset < 0) offset = 0;
    return length > offset ? (length - offset) / 4 : 0;
}

// Advances by whole units, so the zero bytes inside a small character do not end the text. The
// result is in bytes, and a zero unit must exist.
int CUTF32CharEncoding::findZeroTerminator(unsigned char const* data) const {
    int bytes = 0;
    while (codec::readUnit32(data, bytes) != 0) bytes += 4;
    return bytes;
}

// Comparing against length / 4 before multiplying keeps 4 * index from overflowing for a huge
// index. In 10 bytes, index 2 gives 8, the end of the last whole unit, and index 3 gives -1.
int CUTF32CharEncoding::indexToOffset(unsigned char const*, int length, int index) const {
    if (index < 1) return 0;
    return index > length / 4 ? -1 : 4 * index;
}

// Does not align the offset: any position with four bytes left is returned as it is, even in the
// middle of a unit.
int CUTF32CharEncoding::guessValidCharBeginning(unsigned char const*, int length, int offset) const {
    return (offset >= 0 && length - offset >= 4) ? offset : -1;
}

// Strict decoding rejects nothing extra here; surrogates and values above 0x10FFFF pass as well.
int CUTF32CharEncoding::decodeCharStrict(unsigned int& c, unsigned char const* data, int length,
                                         int offset) const {
    return decodeChar(c, data, length, offset);
}

int CUTF32CharEncoding::decodeChar(unsigned int& c, unsigned char const* data, int length,
                                   int offset) const {
    if (offset < 0 || length - offset < 4) return -1;
    c = codec::readUnit32(data, offset);
    return offset + 4;
}

bool CUTF32CharEncoding::canFindPrevChar() const { return true; }

// Fewer than four bytes before the offset cannot hold a unit, so offsets 0 to 3 give -1.
int CUTF32CharEncoding::findPrevChar(unsigned char const*, int length, int offset) const {
    return (offset >= 4 && offset <= length) ? offset - 4 : -1;
}

int CUTF32CharEncoding::decodePrevCharStrict(unsigned int& c, unsigned char const* data, int length,
                                             int offset) const {
    return decodePrevChar(c, data, length, offset);
}

int CUTF32CharEncoding::decodePrevChar(unsigned int& c, unsigned char const* data, int length,
                                       int offset) const {
    if (offset < 4 || offset > length) return -1;
    c = codec::readUnit32(data, offset - 4);
    return offset - 4;
}

int CUTF32CharEncoding::decodeChars(unsigned int* chars, int maxChars, int& count,
                                    unsigned char const* data, int length, int offset,
                                    int* offsets) const {
    count = 0;
    if (maxChars < 1) return offset;
    int pos = offset;
    int n = 0;
    for (;;) {
        // Stored ahead of the bounds test, so a text that ends early leaves its stopping point in
        // offsets[n]. For length 10, offset 0 and maxChars 5, offsets gets 0, 4, 8, count is 2 and
        // the result is 8, with the last two bytes unread.
        if (offsets) offsets[n] = pos;
        if (pos < 0 || length - pos < 4) break;
        chars[n] = codec::readUnit32(data, pos);
        pos += 4;
        if (++n >= maxChars) break;
    }
    count = n;
    return pos;
}

int CUTF32CharEncoding::decodePrevChars(unsigned int* chars, int maxChars, int& count,
                                        unsigned char const* data, int length, int offset,
                                        int* offsets) const {
    count = 0;
    if (maxChars < 1) return offset;
    int pos = offset;
    int n = 0;
    // The upper bound can fail only on the first pass, since pos then only falls; an offset past
    // the end thus returns unchanged with count 0. Units are laid out from the given offset, not
    // from the start of the text: offset 10 reads the units at 6 and 2 and returns 2.
    while (pos >= 4 && pos <= length) {
        pos -= 4;
        chars[n] = codec::readUnit32(data, pos);
        // Stored after the step back, so the entry is where the character begins, and a stop for
        // lack of bytes adds no entry.
        if (offsets) offsets[n] = pos;
        if (++n >= maxChars) break;
    }
    count = n;
    return pos;
}

// ================================================================ code page

int CCPCharEncoding::getID() const { return ID; }
char const* CCPCharEncoding::getName() const { return "CodePage"; }
int CCPCharEncoding::getMaxEncodedCharBytes() const { return cpGetMaxEncodedCharBytes(); }

int CCPCharEncoding::encodeChar(unsigned int c, unsigned char* data, int length, int offset) const {
    return cpEncodeChar(c, data, length, offset);
}

int CCPCharEncoding::getEncodedCharBytes(unsigned int c) const { return cpGetEncodedCharBytes(c); }

int CCPCharEncoding::getEncodedSequenceLength(unsigned char const* data, int length, int offset) const {
    return cpGetEncodedSequenceLength(data, length, offset);
}

// The walk calls back into getEncodedSequenceLength and guessValidCharBeginning of this object, so
// changes to those two alter the count.
int CCPCharEncoding::getEncodedSequenceCount(unsigned char const* data, int length, int offset) const {
    return countingWalk(*this, data, length, offset);
}

// A zero byte cannot be part of a longer character in a C multibyte encoding, so the first one is
// the terminator.
int CCPCharEncoding::findZeroTerminator(unsigned char const* data) const {
    return static_cast<int>(std::strlen(reinterpret_cast<char const*>(data)));
}

int CCPCharEncoding::indexToOffset(unsigned char const* data, int length, int index) const {
    return cpIndexToOffset(data, length, index);
}

int CCPCharEncoding::guessValidCharBeginning(unsigned char const* data, int length, int offset) const {
    return cpGuessValidCharBeginning(data, length, offset);
}

int CCPCharEncoding::decodeCharStrict(unsigned int& c, unsigned char const* data, int length,
                                      int offset) const {
    return cpDecodeCharStrict(c, data, length, offset);
}

int CCPCharEncoding::decodeChar(unsigned int& c, unsigned char const* data, int length,
                                int offset) const {
    return cpDecodeChar(c, data, length, offset);
}

// Callers must ask this before stepping backwards, because the four backward methods below throw.
// In some multibyte encodings, such as Shift-JIS, a trailing byte can equal a single-byte
// character, so the bytes before an offset do not settle where the previous character begins.
bool CCPCharEncoding::canFindPrevChar() const { return false; }

int CCPCharEncoding::findPrevChar(unsigned char const*, int, int) const { throwNoBackwardStep(); }

int CCPCharEncoding::decodePrevCharStrict(unsigned int&, unsigned char const*, int, int) const {
    throwNoBackwardStep();
}

int CCPCharEncoding::decodePrevChar(unsigned int&, unsigned char const*, int, int) const {
    throwNoBackwardStep();
}

// Costs a virtual decodeChar call per character, unlike the batch routines of the other encodings.
int CCPCharEncoding::decodeChars(unsigned int* chars, int maxChars, int& count,
                                 unsigned char const* data, int length, int offset,
                                 int* offsets) const {
    return bulkWalk(*this, chars, maxChars, count, data, length, offset, offsets);
}

// Throws even when maxChars is 0 and leaves count unset, where the Latin-1 and UTF-32 versions
// would return the offset with a count of 0.
int CCPCharEncoding::decodePrevChars(unsigned int*, int, int&, unsigned char const*, int, int,
                                     int*) const {
    throwNoBackwardStep();
}

} // namespace zuvo
