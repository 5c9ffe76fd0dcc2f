// Bit fields packed into bytes: a reader over a caller's buffer and a writer
// into a growing buffer of its own.
#ifndef ZUVO_BITIO_H
#define ZUVO_BITIO_H

#include <cstdint>
#include <cstring>

#include "zuvo/io/MemoryBlock.h"

namespace zuvo {

class ZUVO_API CByteOrder {
public:
    // BigEndian uses each byte from bit 7 down and puts a field's high bits first;
    // every other value packs as LittleEndian: from bit 0 up, low bits first.
    enum ByteOrder { BigEndian = 1, LittleEndian = 2 };
};

// Reads bit fields of 0 to 64 bits. The data are neither copied nor owned.
class ZUVO_API CBitReader : public CObject {
public:
    explicit CBitReader(void const* data = nullptr, int size = 0,
                        CByteOrder::ByteOrder order = CByteOrder::LittleEndian, long long startBits = 0);

    // Re-targets the reader; nothing is copied or freed.
    void init(void const* data, int size, CByteOrder::ByteOrder order, long long startBits);

    // The next n bits in the low bits of the result; n <= 0 gives 0 and moves
    // nothing. Throws CEndOfStreamError, without moving, when fewer are left.
    unsigned long long readBits64(int n) {
        // A field that lies within eight whole bytes of the data is taken from
        // one 64-bit load; everything else goes through readBitsInBytes.
        if (n > 0 && n <= 57 && m_index >= 0 && m_index <= m_size - 8) {
            int const offset = 8 - m_bitsUnread;
            unsigned long long word = loadWord(m_data + m_index);
            unsigned long long const mask = (1ull << n) - 1;
            unsigned long long const result =
                m_order == CByteOrder::BigEndian ? (word << offset) >> (64 - n) : (word >> offset) & mask;
            int const end = offset + n;
            m_index += end >> 3;
            m_bitsUnread = 8 - (end & 7);
            return result;
        }
        return readBitsInBytes(n);
    }
    unsigned int readBits(int n) { return static_cast<unsigned int>(readBits64(n)); }

    long long getPositionBits() const;
    // Not checked against the data size: a position outside the data has no bits left.
    void setPositionBits(long long bits);
    // size * 8 - position.
    long long getBitsLeft() const;
    // Moves to the next byte boundary; returns the bits skipped.
    int byteAlign();

private:
    // The LZW decoder reads its codes straight from the data.
    friend class CLZWDecoder;

    // Eight bytes in the reader's byte order: the first byte in the low bits
    // for LittleEndian, in the high bits for BigEndian.
    unsigned long long loadWord(unsigned char const* bytes) const {
        std::uint64_t word;
        std::memcpy(&word, bytes, sizeof word);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        if (m_order != CByteOrder::BigEndian) word = __builtin_bswap64(word);
#else
        if (m_order == CByteOrder::BigEndian) word = __builtin_bswap64(word);
#endif
        return word;
    }
    unsigned long long readBitsInBytes(int n);
    void setPosition(long long bits);

    CByteOrder::ByteOrder m_order;
    unsigned char const* m_data;
    int m_size;
    int m_index;
    int m_bitsUnread;
};

// Writes bit fields into its own memory block, which grows by a fixed step
// whenever a byte to be written lies at or beyond the allocation. The data are
// the first getDataSize() bytes of getData().
class ZUVO_API CBitWriter : public CObject {
public:
    explicit CBitWriter(CByteOrder::ByteOrder order = CByteOrder::LittleEndian, int growthStep = 8192);
    CBitWriter(CBitWriter const&) = delete;
    CBitWriter& operator=(CBitWriter const&) = delete;

    // Starts new data; the buffer keeps its allocation and bytes.
    void init(CByteOrder::ByteOrder order, int growthStep = 8192);
    void clear();

    // Appends the low n bits (0 to 64) of value.
    void writeBits(unsigned long long value, int n) {
        // A field of up to 8 bits that goes into one byte inside the allocation
        // is written here; everything else by writeBitsInBytes.
        if (n > 0 && n <= 8 && m_index < MaxInlineIndex) {
            if (m_freeBits == 0 && m_index + 1 < m_allocated) {
                m_bytes[++m_index] = 0;
                m_freeBits = 8;
            }
            if (n <= m_freeBits && m_index < m_allocated) {
                unsigned int part = static_cast<unsigned int>(value) & ((1u << n) - 1);
                int shift = m_order == CByteOrder::BigEndian ? m_freeBits - n : 8 - m_freeBits;
                m_bytes[m_index] = static_cast<unsigned char>(m_bytes[m_index] | (part << shift));
                m_freeBits -= n;
                int position = (m_index + 1) * 8 - m_freeBits;
                if (position > m_sizeBits) m_sizeBits = position;
                return;
            }
        }
        writeBitsInBytes(value, n);
    }
    // Fills the free bits of an open byte with fillBit; returns their number.
    int byteAlign(unsigned int fillBit);
    // The byte-level writers first close an open byte with 0 bits.
    void writeBytes(void const* data, int n);
    unsigned int fill(unsigned int count, unsigned int byteValue);
    // Writes 0 bytes up to the next multiple of n (at least 1); returns their number.
    unsigned int align(unsigned int n);
    // Moves the position on without writing; the data size follows at the next write.
    void skipBytes(unsigned int n);

    // Null before anything was written; changes when the buffer grows.
    unsigned char const* getData() const;
    int getDataSize() const;
    int getDataSizeBits() const;
    bool isByteAligned() const;
    int getWritePositionBytes() const;
    int getWritePositionBits() const;
    void setWritePositionBytes(int bytes);
    void setWritePositionBits(int bits);

    // Overwrite bytes of the written data in the writer's byte order; the position
    // and the size stay. The bytes must lie within getDataSize().
    void patchUInt8(int offset, unsigned int value);
    void patchUInt16(int offset, unsigned int value);
    void patchUInt32(int offset, unsigned int value);

    // The writer's storage (its allocation, for callers that watch the growth).
    IMemoryBlock const& getMemoryBlock() const { return m_block; }

private:
    // The LZW decoder writes the values of a string with writeValues, or
    // straight into byteRoom.
    friend class CLZWDecoder;

    // Where count (at least 1) whole bytes go at the byte-aligned write
    // position when they lie inside the allocation below MaxInlineIndex, or
    // null; bytesWritten(count) then takes them as written by writeBits.
    unsigned char* byteRoom(int count) {
        if (m_freeBits != 0 || m_index >= MaxInlineIndex - count || m_index + count >= m_allocated) return nullptr;
        return m_bytes + m_index + 1;
    }
    void bytesWritten(int count) {
        m_index += count;
        if ((m_index + 1) * 8 > m_sizeBits) m_sizeBits = (m_index + 1) * 8;
    }

    // Positions in bits stay ints below this byte index.
    static const int MaxInlineIndex = 0x0FFFFFF0;

    // writeBits(values[i], n) for each of the count values, in order.
    void writeValues(unsigned int const* values, int count, int n);

    void writeBitsInBytes(unsigned long long value, int n);
    // Takes the block's buffer and allocation again after it changed.
    void refreshBuffer();
    void checkEnd(long long endBits) const;
    void closeOpenByte();
    void ensureByte(int index);
    void growTo(int bytes);
    void updateSize();
    void patch(int offset, unsigned int value, int bytes);

    CByteOrder::ByteOrder m_order;
    CMemoryBlock m_block;
    int m_growthStep;
    int m_index;
    int m_freeBits;
    int m_sizeBits;
    unsigned char* m_bytes;  // the block's buffer and allocated bytes
    int m_allocated;
};

} // namespace zuvo

#endif
