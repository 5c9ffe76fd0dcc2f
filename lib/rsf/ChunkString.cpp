#include "rsf/ChunkString.h"

#include <cstring>
#include <cwchar>
#include <limits>
#include <new>

#include "chf/LittleEndian.h"
#include "zuvo/core/Errors.h"

namespace rsf {

namespace {

wchar_t* copyText(wchar_t const* text, uint32_t& length) {
    if (!text) {
        length = 0;
        return nullptr;
    }
    size_t const n = wcslen(text);
    if (n >= std::numeric_limits<uint32_t>::max()) throw std::bad_array_new_length();
    wchar_t* copy = new wchar_t[n + 1];
    wmemcpy(copy, text, n + 1);
    length = static_cast<uint32_t>(n);
    return copy;
}

} // namespace

uint32_t readStoredUInt32(chf::IStream* stream) {
    // A chunk stream would go on reading behind its chunk.
    if (stream->getLength() - stream->getPosition() < 4) throw zuvo::CFileCorruptedError();
    return chf::readUInt32(stream);
}

CChunkString::CChunkString(wchar_t const* text) : m_text(nullptr), m_length(0) {
    m_text = copyText(text, m_length);
}

CChunkString::CChunkString(CChunkString const& other) : m_text(nullptr), m_length(0) {
    m_text = copyText(other.m_text, m_length);
}

CChunkString& CChunkString::operator=(CChunkString const& other) {
    if (this != &other) assign(other.m_text);
    return *this;
}

CChunkString::~CChunkString() {
    delete[] m_text;
}

void CChunkString::assign(wchar_t const* text) {
    uint32_t length = 0;
    wchar_t* copy = copyText(text, length);
    delete[] m_text;
    m_text = copy;
    m_length = length;
}

void CChunkString::attach(wchar_t* text) {
    if (text == m_text) return;
    delete[] m_text;
    m_text = text;
    m_length = text ? static_cast<uint32_t>(wcslen(text)) : 0;
}

wchar_t* CChunkString::detach() {
    wchar_t* text = m_text;
    m_text = nullptr;
    m_length = 0;
    return text;
}

void CChunkString::load(chf::IStream* stream) {
    uint32_t const count = readStoredUInt32(stream);
    if (count == 0) {
        delete[] m_text;
        m_text = nullptr;
        m_length = 0;
        return;
    }
    // Checked before anything is allocated: a count can ask for gigabytes.
    long long const left = stream->getLength() - stream->getPosition();
    if (left < 0 || static_cast<unsigned long long>(count) * 2 > static_cast<unsigned long long>(left) ||
        count > static_cast<uint32_t>(std::numeric_limits<int>::max() / 2)) {
        throw zuvo::CFileCorruptedError();
    }

    wchar_t* text = new wchar_t[count];
    try {
        // One read into the upper half of the array, then widened in place from
        // the front: unit i lies at byte 2 * count + 2 * i, at or behind the
        // bytes 4 * i to 4 * i + 3 that character i takes.
        unsigned char* bytes = reinterpret_cast<unsigned char*>(text);
        unsigned char* units = bytes + 2 * static_cast<size_t>(count);
        stream->read(units, static_cast<int>(count * 2));
        for (uint32_t i = 0; i < count; ++i) {
            unsigned int const unit = units[2 * i] | (units[2 * i + 1] << 8);
            text[i] = static_cast<wchar_t>(unit);
        }
    } catch (...) {
        delete[] text;
        throw;
    }
    // Whatever was stored last, the text ends there.
    text[count - 1] = 0;
    delete[] m_text;
    m_text = text;
    m_length = count - 1;
}

void CChunkString::store(chf::IStream* stream) const {
    if (!m_text) {
        chf::writeUInt32(stream, 0);
        return;
    }
    uint32_t const count = m_length + 1;
    if (count > static_cast<uint32_t>(std::numeric_limits<int>::max() / 2 - 4)) throw std::bad_array_new_length();
    size_t const size = 4 + 2 * static_cast<size_t>(count);
    unsigned char small[512];
    unsigned char* bytes = size <= sizeof small ? small : new unsigned char[size];
    chf::storeUInt32LE(bytes, count);
    for (uint32_t i = 0; i < count; ++i) {
        unsigned int const unit = static_cast<unsigned int>(m_text[i]) & 0xFFFF;
        bytes[4 + 2 * i] = static_cast<unsigned char>(unit);
        bytes[5 + 2 * i] = static_cast<unsigned char>(unit >> 8);
    }
    try {
        stream->write(bytes, static_cast<int>(size));
    } catch (...) {
        if (bytes != small) delete[] bytes;
        throw;
    }
    if (bytes != small) delete[] bytes;
}

unsigned int CChunkString::calcHashCode() const {
    return calcHashCode(m_text);
}

unsigned int CChunkString::calcHashCode(wchar_t const* text) {
    uint32_t h = 0;
    if (!text) return 0;
    for (; *text; ++text) {
        uint32_t const c = static_cast<uint32_t>(*text);
        uint32_t const shifted = static_cast<uint32_t>(static_cast<int32_t>(h) >> 2);
        h ^= c + (h << 5) + shifted;
    }
    return h;
}

} // namespace rsf
