#include "zuvo/io/DataInStream.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "zuvo/core/Errors.h"

namespace zuvo {

namespace {

// The bytes a string over a stream of unknown length is read in.
unsigned int const StringStep = 64 * 1024;

} // namespace

CDataInStream::CDataInStream(IInStream* stream) {
    if (!stream) throw CInvalidArgError(String("stream"), String("CDataInStream"), nullptr, &typeid(CDataInStream));
    m_stream = stream;
    m_seekable = tryCast<ISeekableInStream>(stream);
    m_resetable = tryCast<IResetableInStream>(stream);
}

CDataInStream::~CDataInStream() {
    m_resetable = nullptr;
    m_seekable = nullptr;
    m_stream = nullptr;
}

// ---------------------------------------------------------------- typed values

// The next bytes as a little-endian unsigned number, through this object's read.
unsigned long long CDataInStream::readLittleEndian(int bytes) {
    unsigned char buffer[8];
    read(buffer, bytes);
    unsigned long long value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | buffer[i];
    return value;
}

signed char CDataInStream::readInt8() {
    return static_cast<signed char>(readLittleEndian(1));
}

short CDataInStream::readInt16() {
    return static_cast<short>(readLittleEndian(2));
}

int CDataInStream::readInt32() {
    return static_cast<int>(readLittleEndian(4));
}

long long CDataInStream::readInt64() {
    return static_cast<long long>(readLittleEndian(8));
}

unsigned char CDataInStream::readUInt8() {
    return static_cast<unsigned char>(readLittleEndian(1));
}

unsigned short CDataInStream::readUInt16() {
    return static_cast<unsigned short>(readLittleEndian(2));
}

unsigned int CDataInStream::readUInt32() {
    return static_cast<unsigned int>(readLittleEndian(4));
}

unsigned long long CDataInStream::readUInt64() {
    return readLittleEndian(8);
}

double CDataInStream::readDouble() {
    unsigned long long bits = readLittleEndian(8);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

float CDataInStream::readFloat() {
    unsigned int bits = static_cast<unsigned int>(readLittleEndian(4));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool CDataInStream::readBool() {
    return readLittleEndian(1) != 0;
}

int CDataInStream::readInt() {
    return readInt32();
}

unsigned int CDataInStream::readUInt() {
    return readUInt32();
}

String CDataInStream::readString() {
    unsigned int length = readUInt();
    // Refuse a length that cannot be read before anything is allocated.
    if (length > static_cast<unsigned int>(INT_MAX)) throw CEndOfStreamError();
    long long streamLength = getLength();
    if (streamLength >= 0 && static_cast<long long>(length) > streamLength - getPosition()) {
        throw CEndOfStreamError();
    }
    if (streamLength >= 0 || length <= StringStep) {
        std::unique_ptr<unsigned char[]> buffer(new unsigned char[static_cast<size_t>(length) + 1]);
        read(buffer.get(), static_cast<int>(length));
        buffer[length] = 0;
        return wrapInUTF8StringObject(buffer.release(), static_cast<int>(length));
    }
    // The stream does not know what remains: the buffer grows with the bytes
    // that come, so a length that the data does not back allocates little.
    std::unique_ptr<unsigned char[]> buffer;
    size_t capacity = 0;
    size_t filled = 0;
    while (filled < length) {
        size_t step = std::min<size_t>(length - filled, StringStep);
        if (filled + step > capacity) {
            size_t grown = std::min<size_t>(std::max(capacity * 2, filled + step), length);
            std::unique_ptr<unsigned char[]> larger(new unsigned char[grown + 1]);
            if (filled > 0) std::memcpy(larger.get(), buffer.get(), filled);
            buffer = std::move(larger);
            capacity = grown;
        }
        read(buffer.get() + filled, static_cast<int>(step));
        filled += step;
    }
    buffer[length] = 0;
    return wrapInUTF8StringObject(buffer.release(), static_cast<int>(length));
}

// ---------------------------------------------------------------- the underlying stream

int CDataInStream::read(void* buffer, int count) {
    return m_stream->read(buffer, count);
}

int CDataInStream::readLax(void* buffer, int count) {
    return m_stream->readLax(buffer, count);
}

int CDataInStream::readAvailable(void* buffer, int count) {
    return m_stream->readAvailable(buffer, count);
}

int CDataInStream::skip(int count) {
    return m_stream->skip(count);
}

int CDataInStream::skipLax(int count) {
    return m_stream->skipLax(count);
}

int CDataInStream::skipAvailable(int count) {
    return m_stream->skipAvailable(count);
}

bool CDataInStream::isEndOfStream() const {
    return m_stream->isEndOfStream();
}

long long CDataInStream::getPosition() const {
    return m_stream->getPosition();
}

long long CDataInStream::getLength() const {
    return m_stream->getLength();
}

PT<IStreamMarker> CDataInStream::createMarker() {
    if (!m_resetable) throw CMethodNotImplementedError(String(""), nullptr, nullptr);
    return m_resetable->createMarker();
}

void CDataInStream::resetToMarker(IStreamMarker const& marker) {
    if (!m_resetable) throw CMethodNotImplementedError(String(""), nullptr, nullptr);
    m_resetable->resetToMarker(marker);
}

void CDataInStream::seek(long long position) {
    if (!m_seekable) throw CMethodNotImplementedError(String(""), nullptr, nullptr);
    m_seekable->seek(position);
}

void CDataInStream::seekFromEnd(long long offset) {
    if (!m_seekable) throw CMethodNotImplementedError(String(""), nullptr, nullptr);
    m_seekable->seekFromEnd(offset);
}

void CDataInStream::seekRelative(long long offset) {
    if (!m_seekable) throw CMethodNotImplementedError(String(""), nullptr, nullptr);
    m_seekable->seekRelative(offset);
}

bool CDataInStream::isClosed() const {
    return m_stream->isClosed();
}

void CDataInStream::close() {
    m_stream->close();
}

PCT<IURI> CDataInStream::getURI() const {
    return m_stream->getURI();
}

bool CDataInStream::getCastInfo(std::type_info const& type, IBase const*& delegate,
                                AggregateInfo const*& aggregate) const {
    if (!m_seekable && (type == typeid(ISeekableInStream) || type == typeid(ISeekableDataInStream))) return false;
    if (!m_resetable && (type == typeid(IResetableInStream) || type == typeid(IResetableDataInStream))) return false;
    return CObject::getCastInfo(type, delegate, aggregate);
}

} // namespace zuvo
