// Little-endian integers on chunk-file streams.
#ifndef CHF_LITTLEENDIAN_H
#define CHF_LITTLEENDIAN_H

#include <cstdint>

#include "chf/Stream.h"

namespace chf {

inline void storeUInt32LE(unsigned char* bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

inline uint32_t loadUInt32LE(unsigned char const* bytes) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

inline void storeInt64LE(unsigned char* bytes, long long value) {
    uint64_t const bits = static_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
}

inline long long loadInt64LE(unsigned char const* bytes) {
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | bytes[i];
    return static_cast<long long>(bits);
}

inline void writeUInt32(IStream* stream, uint32_t value) {
    unsigned char bytes[4];
    storeUInt32LE(bytes, value);
    stream->write(bytes, 4);
}

inline uint32_t readUInt32(IStream* stream) {
    unsigned char bytes[4];
    stream->read(bytes, 4);
    return loadUInt32LE(bytes);
}

inline void writeInt64(IStream* stream, long long value) {
    unsigned char bytes[8];
    storeInt64LE(bytes, value);
    stream->write(bytes, 8);
}

inline long long readInt64(IStream* stream) {
    unsigned char bytes[8];
    stream->read(bytes, 8);
    return loadInt64LE(bytes);
}

} // namespace chf

#endif
