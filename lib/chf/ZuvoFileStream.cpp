/*
 * Serves position, length, seek, read and write requests for one file by passing them on to a
 * framework stream. Each constructor turns the path into a URI, asks the stream manager for a
 * stream in the direction its share type selects, and hands the result to attach. That call fills
 * m_stream and the interface pointers, and the other methods rely on it having succeeded: they
 * forward through whichever pointer is set and do not look the interfaces up again. A request that
 * no interface can serve mostly ends in throwError.
 */
#include "chf/ZuvoFileStream.h"

#include <algorithm>
#include <cwchar>
#include <exception>
#include <string>
#include <typeinfo>

#include "zuvo/core/Errors.h"
#include "zuvo/services/System.h"

namespace chf {

namespace {

// Shared by the three constructors. A null path is rejected here, before the stream manager is
// asked for anything, with an error that names the argument and the class.
zuvo::PT<zuvo::IURI> uriOfPath(wchar_t const* path) {
    if (!path) throw zuvo::CInvalidArgError(zuvo::String("path"), zuvo::String("CZuvoFileStream"), nullptr,
                                            &typeid(CZuvoFileStream));
    // A copy: the URI may outlive the caller's text.
    zuvo::String text = zuvo::toStringObject(path, -1);
    return zuvo::ISystem::getGlobalInstance()->nativePathToURI(text);
}

} // namespace

// The type of the share argument picks the constructor and so the direction: InShare opens for
// input, OutShare for output, IOShare for both. All three set the raw pointers to null first and
// leave the real values to attach.
CZuvoFileStream::CZuvoFileStream(wchar_t const* path, zuvo::IStreamFactory::InShare share)
    : m_in(nullptr), m_out(nullptr), m_io(nullptr), m_seekIn(nullptr), m_seekIO(nullptr), m_seekOut(nullptr) {
    zuvo::P<zuvo::IURI> uri = uriOfPath(path);
    zuvo::P<zuvo::ISeekableInStream> stream =
        zuvo::IStreamManager::getGlobalInstance()->createSeekableInStream(*uri, share);
    // The local P holds the stream until attach has stored it in m_stream.
    attach(stream.get());
}

CZuvoFileStream::CZuvoFileStream(wchar_t const* path, zuvo::IStreamFactory::OutShare share,
                                 zuvo::IStreamFactory::OpenType openType)
    : m_in(nullptr), m_out(nullptr), m_io(nullptr), m_seekIn(nullptr), m_seekIO(nullptr), m_seekOut(nullptr) {
    zuvo::P<zuvo::IURI> uri = uriOfPath(path);
    zuvo::P<zuvo::ISeekableOutStream> stream =
        zuvo::IStreamManager::getGlobalInstance()->createSeekableOutStream(*uri, share, openType, false);
    attach(stream.get());
}

CZuvoFileStream::CZuvoFileStream(wchar_t const* path, zuvo::IStreamFactory::IOShare share,
                                 zuvo::IStreamFactory::OpenType openType)
    : m_in(nullptr), m_out(nullptr), m_io(nullptr), m_seekIn(nullptr), m_seekIO(nullptr), m_seekOut(nullptr) {
    zuvo::P<zuvo::IURI> uri = uriOfPath(path);
    zuvo::P<zuvo::ISeekableIOStream> stream =
        zuvo::IStreamManager::getGlobalInstance()->createSeekableIOStream(*uri, share, openType, false);
    attach(stream.get());
}

// Lets go of the stream without calling close(), so a caller who wants to see a failure on closing
// must call close() first. The raw interface pointers are views of m_stream and need no release of
// their own.
CZuvoFileStream::~CZuvoFileStream() {
    m_stream = nullptr;
}

// Called once, from a constructor, so a null stream makes the construction fail and no object
// without a stream exists.
void CZuvoFileStream::attach(zuvo::IStreamBase* stream) {
    if (!stream) throw std::exception();
    // m_stream is what keeps the object behind the six raw pointers below; they must not be used
    // after it is reset or replaced.
    m_stream = stream;
    m_in = zuvo::tryCast<zuvo::IInStream>(stream);
    m_out = zuvo::tryCast<zuvo::IOutStream>(stream);
    m_io = zuvo::tryCast<zuvo::IIOStream>(stream);
    m_seekIn = zuvo::tryCast<zuvo::ISeekableInStream>(stream);
    m_seekIO = zuvo::tryCast<zuvo::ISeekableIOStream>(stream);
    m_seekOut = zuvo::tryCast<zuvo::ISeekableOutStream>(stream);
}

long long CZuvoFileStream::getPosition() {
    return m_stream->getPosition();
}

long long CZuvoFileStream::getLength() {
    return m_stream->getLength();
}

// Uses the first seekable interface that is present: input, then input-output, then output. The
// position is passed on unchecked, so its valid range is decided by the framework stream.
void CZuvoFileStream::seek(long long position) {
    if (m_seekIn) {
        m_seekIn->seek(position);
    } else if (m_seekIO) {
        m_seekIO->seek(position);
    } else if (m_seekOut) {
        m_seekOut->seek(position);
    } else {
        throwError(0);
    }
}

// The input-output interface is tried before the plain output one; with neither, the data is not
// touched and throwError is called.
void CZuvoFileStream::write(void const* data, int count) {
    if (m_io) {
        m_io->write(data, count);
    } else if (m_out) {
        m_out->write(data, count);
    } else {
        throwError(0);
    }
}

void CZuvoFileStream::read(void* buffer, int count) {
    // Without an input interface the buffer keeps what it held before the call.
    if (m_in) m_in->read(buffer, count);
}

void CZuvoFileStream::removeSpace(long long count) {
    // A count of 0 asks for no change and therefore succeeds even though the stream cannot shrink.
    if (count != 0) throwError(0);
}

void CZuvoFileStream::truncateLength(long long) {
    throw std::exception();
}

// Grows the file to the given total length and then restores the position. For example, with
// length 10, a current length of 4 and position 2, it seeks to 4, writes 6 zero bytes, checks that
// the length is now 10 and seeks back to 2.
void CZuvoFileStream::increaseLength(long long length) {
    long long const position = getPosition();
    long long current = getLength();
    // A file that is already long enough is left alone, so this method never shortens it.
    if (current >= length) return;
    // Zeros, written in blocks of bounded size.
    int const blockSize = static_cast<int>(std::min<long long>(length - current, CopyBufferSize));
    std::string zeros(static_cast<size_t>(blockSize), '\0');
    // The new bytes must go after the existing ones, while the caller's position may lie anywhere
    // in the file.
    seek(current);
    while (current < length) {
        // The last block may be shorter. With blocks of 4 and a gap of 10 the sizes are 4, 4 and
        // 2.
        int const size = static_cast<int>(std::min<long long>(length - current, blockSize));
        write(zeros.data(), size);
        current += size;
    }
    // Compares the length the stream reports with the one asked for, so growth that fell short
    // does not pass as success.
    if (getLength() != length) throwError(0);
    seek(position);
}

// The one virtual place where seek, write, removeSpace and increaseLength report failure; attach
// and truncateLength throw directly. The code is ignored here. An override should throw as well,
// because increaseLength carries on after the call if it returns.
void CZuvoFileStream::throwError(int) {
    throw std::exception();
}

void CZuvoFileStream::close() {
    // m_stream stays set, so the object keeps holding the closed stream until it is destroyed.
    m_stream->close();
}

} // namespace chf
