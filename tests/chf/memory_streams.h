// In-memory streams, a recording holder and bytes for the chunk-file tests, and
// whether a call throws a bare exception.
#ifndef CHF_TESTS_MEMORY_STREAMS_H
#define CHF_TESTS_MEMORY_STREAMS_H

#include <cstring>
#include <exception>
#include <string>
#include <typeinfo>
#include <vector>

#include "chf/ChunkStream.h"
#include "zuvo/core/Errors.h"

namespace chftest {

// A file stream over a byte vector that can be shortened. Reading past the end
// throws CEndOfStreamError; writing past it fills the gap with zeros. Counts its
// writes.
class CVectorStream : public chf::CBaseStream {
public:
    explicit CVectorStream(std::vector<unsigned char> data = {}) : bytes(std::move(data)) {}

    long long getPosition() override { return position; }
    long long getLength() override { return static_cast<long long>(bytes.size()); }
    void seek(long long to) override { position = to; }
    void write(void const* data, int count) override {
        ++writes;
        size_t const end = static_cast<size_t>(position) + static_cast<size_t>(count);
        if (end > bytes.size()) bytes.resize(end);
        if (count > 0) std::memcpy(bytes.data() + position, data, static_cast<size_t>(count));
        position += count;
    }
    void read(void* buffer, int count) override {
        if (position < 0 || position + count > getLength()) throw zuvo::CEndOfStreamError();
        if (count > 0) std::memcpy(buffer, bytes.data() + position, static_cast<size_t>(count));
        position += count;
    }
    void truncateLength(long long length) override {
        ++truncations;
        bytes.resize(static_cast<size_t>(length));
    }

    std::vector<unsigned char> bytes;
    long long position = 0;
    int writes = 0;
    int truncations = 0;
};

// An iterator stand-in that records what its chunk streams tell it.
class CRecordingHolder : public chf::IChunkHolder {
public:
    struct Notice {
        char kind;  // 'i'nserted, 'r'emoved, 'd'estroyed
        chf::CChunkStream* source;
        long long at;
        long long count;
        bool operator==(Notice const& o) const {
            return kind == o.kind && source == o.source && at == o.at && count == o.count;
        }
    };

    void onSpaceInserted(chf::CChunkStream* source, long long at, long long count) override {
        notices.push_back({'i', source, at, count});
    }
    void onSpaceRemoved(chf::CChunkStream* source, long long at, long long count) override {
        notices.push_back({'r', source, at, count});
    }
    void addRef() override { ++refs; }
    void release() override { --refs; }
    void onChunkStreamDestroy(chf::CChunkStream* child) override { notices.push_back({'d', child, 0, 0}); }

    std::vector<Notice> notices;
    int refs = 1;
};

// The bytes 0, 1, 2, ... modulo 251 from `first` on.
inline std::vector<unsigned char> pattern(size_t count, int first = 0) {
    std::vector<unsigned char> bytes(count);
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<unsigned char>((first + i) % 251);
    return bytes;
}

inline std::vector<unsigned char> bytesOf(std::string const& text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

// Whether `f` throws a bare std::exception (none of the framework's errors).
template <class F> bool throwsBareException(F const& f) {
    try {
        f();
    } catch (zuvo::CException const&) {
        return false;
    } catch (std::exception const& e) {
        return typeid(e) == typeid(std::exception);
    }
    return false;
}

} // namespace chftest

#endif
