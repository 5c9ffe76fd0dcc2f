#include "zuvo/io/BitIO.h"

#include <climits>
#include <cstring>

#include "zuvo/core/Errors.h"

namespace zuvo {

namespace {

[[noreturn]] void throwInvalidArg(char const* argument, char const* method, std::type_info const& type) {
    throw CInvalidArgError(String(argument), String(method), nullptr, &type);
}

// Division and remainder that round towards minus infinity, so that a negative
// position still splits into a byte and 1 to 8 unread bits.
long long floorDiv8(long long bits) {
    return bits >= 0 ? bits / 8 : -((-bits + 7) / 8);
}

} // namespace

// ================================================================ reader

CBitReader::CBitReader(void const* data, int size, CByteOrder::ByteOrder order, long long startBits)
    : m_order(order), m_data(nullptr), m_size(0), m_index(0), m_bitsUnread(8) {
    init(data, size, order, startBits);
}

void CBitReader::init(void const* data, int size, CByteOrder::ByteOrder order, long long startBits) {
    if (size < 0 || (!data && size > 0)) throwInvalidArg("size", "init", typeid(CBitReader));
    setPosition(startBits);
    m_order = order;
    m_data = static_cast<unsigned char const*>(data);
    m_size = size;
}

void CBitReader::setPosition(long long bits) {
    long long index = floorDiv8(bits);
    if (index > INT_MAX || index < INT_MIN) throwInvalidArg("bits", "setPositionBits", typeid(CBitReader));
    m_index = static_cast<int>(index);
    m_bitsUnread = 8 - static_cast<int>(bits - index * 8);
}

void CBitReader::setPositionBits(long long bits) {
    setPosition(bits);
}

long long CBitReader::getPositionBits() const {
    return static_cast<long long>(m_index) * 8 + (8 - m_bitsUnread);
}

long long CBitReader::getBitsLeft() const {
    return static_cast<long long>(m_size) * 8 - getPositionBits();
}

// A byte at a time: fields near the end of the data, wide ones, and every
// error.
unsigned long long CBitReader::readBitsInBytes(int n) {
    if (n <= 0) return 0;
    if (n > 64) throwInvalidArg("n", "readBits64", typeid(CBitReader));
    long long position = getPositionBits();
    long long total = static_cast<long long>(m_size) * 8;
    // A position outside the data has no bits to give.
    long long available = (position < 0 || position > total) ? 0 : total - position;
    if (n > available) throw CEndOfStreamError();

    unsigned long long result = 0;
    int remaining = n;
    int done = 0;
    while (remaining > 0) {
        int t = remaining < m_bitsUnread ? remaining : m_bitsUnread;
        unsigned int mask = (1u << t) - 1;
        unsigned int byte = m_data[m_index];
        if (m_order == CByteOrder::BigEndian) {
            unsigned int part = (byte >> (m_bitsUnread - t)) & mask;
            result = (result << t) | part;
        } else {
            unsigned int part = (byte >> (8 - m_bitsUnread)) & mask;
            result |= static_cast<unsigned long long>(part) << done;
        }
        remaining -= t;
        m_bitsUnread -= t;
        done += t;
        if (m_bitsUnread == 0) {
            ++m_index;
            m_bitsUnread = 8;
        }
    }
    return result;
}

int CBitReader::byteAlign() {
    if (m_bitsUnread == 8) return 0;
    int skipped = m_bitsUnread;
    ++m_index;
    m_bitsUnread = 8;
    return skipped;
}

// ================================================================ writer

CBitWriter::CBitWriter(CByteOrder::ByteOrder order, int growthStep)
    : m_order(order), m_growthStep(8192), m_index(-1), m_freeBits(0), m_sizeBits(0), m_bytes(nullptr),
      m_allocated(0) {
    init(order, growthStep);
}

void CBitWriter::init(CByteOrder::ByteOrder order, int growthStep) {
    if (growthStep < 1) throwInvalidArg("growthStep", "init", typeid(CBitWriter));
    m_order = order;
    m_growthStep = growthStep;
    clear();
}

void CBitWriter::clear() {
    m_index = -1;
    m_freeBits = 0;
    m_sizeBits = 0;
}

// Positions and sizes are counted in int bits.
void CBitWriter::checkEnd(long long endBits) const {
    if (endBits > INT_MAX) throwInvalidArg("count", "write", typeid(CBitWriter));
}

// Reallocates to bytes (more than allocated), keeping every allocated byte and
// clearing the new ones, so that skipped bytes read as zeros.
void CBitWriter::growTo(int bytes) {
    int old = m_block.getAllocatedBytes();
    m_block.setSize(old);
    m_block.alloc(bytes);
    refreshBuffer();
    std::memset(m_bytes + old, 0, static_cast<size_t>(bytes - old));
}

void CBitWriter::refreshBuffer() {
    m_bytes = static_cast<unsigned char*>(m_block.getData());
    m_allocated = m_block.getAllocatedBytes();
}

// Grows by the step when the byte lies at or beyond the allocation.
void CBitWriter::ensureByte(int index) {
    if (index < m_allocated) return;
    long long bytes = static_cast<long long>(index) + m_growthStep;
    growTo(bytes > INT_MAX ? INT_MAX : static_cast<int>(bytes));
}

// The written size follows the position; every byte of the data stays allocated.
void CBitWriter::updateSize() {
    int position = getWritePositionBits();
    if (position > m_sizeBits) m_sizeBits = position;
    int dataSize = getDataSize();
    if (dataSize > m_allocated) growTo(dataSize);
}

void CBitWriter::writeBitsInBytes(unsigned long long value, int n) {
    if (n > 64) throwInvalidArg("n", "writeBits", typeid(CBitWriter));
    if (n > 0) checkEnd(static_cast<long long>(getWritePositionBits()) + n);
    int remaining = n;
    int done = 0;
    while (remaining > 0) {
        if (m_freeBits == 0) {
            ++m_index;
            m_freeBits = 8;
            ensureByte(m_index);
            m_bytes[m_index] = 0;
        } else {
            // An open byte that a moved position put beyond the allocation.
            ensureByte(m_index);
        }
        unsigned char* byte = m_bytes + m_index;
        int t = remaining < m_freeBits ? remaining : m_freeBits;
        unsigned int mask = (1u << t) - 1;
        unsigned int part;
        if (m_order == CByteOrder::BigEndian) {
            part = static_cast<unsigned int>(value >> (remaining - t)) & mask;
            *byte = static_cast<unsigned char>(*byte | (part << (m_freeBits - t)));
        } else {
            part = static_cast<unsigned int>(value >> done) & mask;
            *byte = static_cast<unsigned char>(*byte | (part << (8 - m_freeBits)));
        }
        remaining -= t;
        m_freeBits -= t;
        done += t;
    }
    updateSize();
}

void CBitWriter::writeValues(unsigned int const* values, int count, int n) {
    if (count <= 0) return;
    // Fields of 1 to 8 bits whose last byte lies inside the allocation are
    // packed here without a check per value; anything else (growth, an open
    // byte beyond the allocation, positions near the int limit) goes through
    // writeBits value by value.
    long long const endBits = static_cast<long long>(getWritePositionBits()) + static_cast<long long>(count) * n;
    long long const lastIndex = (endBits - 1) / 8;
    if (n < 1 || n > 8 || lastIndex >= m_allocated || lastIndex >= MaxInlineIndex) {
        for (int i = 0; i < count; ++i) writeBits(values[i], n);
        return;
    }
    unsigned int const mask = (1u << n) - 1;
    unsigned char* const bytes = m_bytes;
    int index = m_index;
    int freeBits = m_freeBits;
    if (m_order == CByteOrder::BigEndian) {
        for (int i = 0; i < count; ++i) {
            unsigned int const v = values[i] & mask;
            if (freeBits == 0) {
                bytes[++index] = static_cast<unsigned char>(v << (8 - n));
                freeBits = 8 - n;
            } else if (n <= freeBits) {
                bytes[index] = static_cast<unsigned char>(bytes[index] | (v << (freeBits - n)));
                freeBits -= n;
            } else {
                int const rest = n - freeBits;
                bytes[index] = static_cast<unsigned char>(bytes[index] | (v >> rest));
                bytes[++index] = static_cast<unsigned char>(v << (8 - rest));
                freeBits = 8 - rest;
            }
        }
    } else if (n == 8 && freeBits == 0) {
        for (int i = 0; i < count; ++i) bytes[index + 1 + i] = static_cast<unsigned char>(values[i]);
        index += count;
    } else {
        for (int i = 0; i < count; ++i) {
            unsigned int const v = values[i] & mask;
            if (freeBits == 0) {
                bytes[++index] = static_cast<unsigned char>(v);
                freeBits = 8 - n;
            } else {
                bytes[index] = static_cast<unsigned char>(bytes[index] | (v << (8 - freeBits)));
                if (n <= freeBits) {
                    freeBits -= n;
                } else {
                    bytes[++index] = static_cast<unsigned char>(v >> freeBits);
                    freeBits += 8 - n;
                }
            }
        }
    }
    m_index = index;
    m_freeBits = freeBits;
    int const position = (index + 1) * 8 - freeBits;
    if (position > m_sizeBits) m_sizeBits = position;
}

int CBitWriter::byteAlign(unsigned int fillBit) {
    if (m_freeBits == 0) return 0;
    int count = m_freeBits;
    writeBits(fillBit == 1 ? (1u << count) - 1 : 0u, count);
    return count;
}

void CBitWriter::closeOpenByte() {
    if (m_freeBits > 0) writeBits(0, m_freeBits);
}

void CBitWriter::writeBytes(void const* data, int n) {
    if (n < 0 || (!data && n > 0)) throwInvalidArg("n", "writeBytes", typeid(CBitWriter));
    closeOpenByte();
    long long end = static_cast<long long>(m_index) + 1 + n;
    checkEnd(end * 8);
    m_block.setSize(getDataSize());
    refreshBuffer();
    if (end > m_allocated) growTo(static_cast<int>(end));
    if (n > 0) std::memcpy(m_bytes + m_index + 1, data, static_cast<size_t>(n));
    m_index += n;
    updateSize();
}

unsigned int CBitWriter::fill(unsigned int count, unsigned int byteValue) {
    closeOpenByte();
    long long end = static_cast<long long>(m_index) + 1 + count;
    checkEnd(end * 8);
    m_block.setSize(getDataSize());
    refreshBuffer();
    if (end > m_allocated) growTo(static_cast<int>(end));
    if (count > 0) {
        std::memset(m_bytes + m_index + 1, static_cast<int>(byteValue & 0xff),
                    count);
    }
    m_index += static_cast<int>(count);
    updateSize();
    return count;
}

unsigned int CBitWriter::align(unsigned int n) {
    if (n == 0) throwInvalidArg("n", "align", typeid(CBitWriter));
    closeOpenByte();
    unsigned int position = static_cast<unsigned int>(getWritePositionBytes());
    unsigned int count = n - position % n;
    if (count == n) return 0;
    return fill(count, 0);
}

void CBitWriter::skipBytes(unsigned int n) {
    closeOpenByte();
    long long end = static_cast<long long>(m_index) + 1 + n;
    checkEnd(end * 8);
    m_index += static_cast<int>(n);
}

unsigned char const* CBitWriter::getData() const {
    return static_cast<unsigned char const*>(m_block.getData());
}

int CBitWriter::getDataSize() const {
    return static_cast<int>((static_cast<long long>(m_sizeBits) + 7) / 8);
}

int CBitWriter::getDataSizeBits() const {
    return m_sizeBits;
}

bool CBitWriter::isByteAligned() const {
    return m_freeBits == 0;
}

int CBitWriter::getWritePositionBytes() const {
    return m_freeBits == 0 ? m_index + 1 : m_index;
}

int CBitWriter::getWritePositionBits() const {
    return static_cast<int>((static_cast<long long>(m_index) + 1) * 8 - m_freeBits);
}

void CBitWriter::setWritePositionBytes(int bytes) {
    if (bytes < 0) throwInvalidArg("bytes", "setWritePositionBytes", typeid(CBitWriter));
    checkEnd(static_cast<long long>(bytes) * 8);
    m_index = bytes - 1;
    m_freeBits = 0;
}

void CBitWriter::setWritePositionBits(int bits) {
    if (bits < 0) throwInvalidArg("bits", "setWritePositionBits", typeid(CBitWriter));
    if (bits % 8 == 0) {
        setWritePositionBytes(bits / 8);
    } else {
        m_index = bits / 8;
        m_freeBits = 8 - bits % 8;
    }
}

void CBitWriter::patch(int offset, unsigned int value, int bytes) {
    if (offset < 0 || static_cast<long long>(offset) + bytes > getDataSize()) {
        throwInvalidArg("offset", "patch", typeid(CBitWriter));
    }
    unsigned char* data = static_cast<unsigned char*>(m_block.getData()) + offset;
    for (int i = 0; i < bytes; ++i) {
        int shift = m_order == CByteOrder::BigEndian ? 8 * (bytes - 1 - i) : 8 * i;
        data[i] = static_cast<unsigned char>(value >> shift);
    }
}

void CBitWriter::patchUInt8(int offset, unsigned int value) {
    patch(offset, value, 1);
}

void CBitWriter::patchUInt16(int offset, unsigned int value) {
    patch(offset, value, 2);
}

void CBitWriter::patchUInt32(int offset, unsigned int value) {
    patch(offset, value, 4);
}

} // namespace zuvo
