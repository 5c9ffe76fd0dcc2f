#include "zuvo/wx/DiskIOStream.h"

#include <cstdio>

#include <wx/ffile.h>
#include <wx/log.h>

#include "zuvo/core/Errors.h"
#include "zuvo/services/System.h"
#include "zuvo/wx/SystemError.h"

namespace zuvo {
namespace wx {

namespace {

[[noreturn]] void throwFileError(char const* text) {
    throw CException(String(text), String(nil));
}

void checkCount(int count, char const* method) {
    if (count < 0) throw CInvalidArgError(String("count"), String(method), nullptr, &typeid(CDiskIOStream));
}

wxSeekMode seekModeOf(int origin) {
    switch (origin) {
    case SEEK_CUR:
        return wxFromCurrent;
    case SEEK_END:
        return wxFromEnd;
    default:
        return wxFromStart;
    }
}

} // namespace

// ---------------------------------------------------------------- marker

CDiskIOStream::CMarker::CMarker(long long position) : m_position(position) {}

void CDiskIOStream::CMarker::dispose() {}

// ---------------------------------------------------------------- stream

CDiskIOStream::CDiskIOStream(IURI const& uri, int /*share*/, int openType, AccessType access, bool /*flag*/)
    : m_file(nullptr), m_readable(false), m_writable(false), m_last(LastNone) {
    m_lock = IMutexFactory::getGlobalInstance()->createMutex();
    bool local = uri.hasScheme(String("file")) || !uri.hasScheme();
    if (!local || !uri.hasPath()) throw CFileNotFoundError(uri);
    m_uri = uri.clone();
    m_readable = (access & AccessRead) != 0;
    m_writable = (access & AccessWrite) != 0;

    // "e": close-on-exec, so that started programs inherit no open file.
    char const* mode = nullptr;
    if (m_readable && m_writable) {
        if (openType == 1) {
            mode = "r+be";
        } else if (openType == 2 || openType == 3) {
            mode = "w+be";
        } else {
            throw CInvalidArgError(String(nil), String(nil), nullptr, nullptr);
        }
    } else if (m_writable) {
        mode = (openType == 2 || openType == 3) ? "w+be" : "wbe";
    } else if (m_readable) {
        mode = "rbe";
    } else {
        throw CInvalidArgError(String("access"), String("CDiskIOStream"), nullptr, &typeid(CDiskIOStream));
    }

    String path = ISystem::getGlobalInstance()->uriToNativePath(uri, true);
    {
        // Failures are this stream's errors, not log messages.
        wxLogNull quiet;
        m_file = new wxFFile(wxStringFromString(path), wxString(mode));
    }
    if (!m_file->IsOpened()) {
        delete m_file;
        m_file = nullptr;
        throw CFileNotFoundError(uri);
    }
}

CDiskIOStream::~CDiskIOStream() {
    if (m_file) {
        // Closed here rather than by wxFFile, which keeps a handle whose
        // closing failed and would close it a second time.
        if (FILE* fp = m_file->Detach()) std::fclose(fp);
        delete m_file;
    }
}

void CDiskIOStream::checkOpen() const {
    if (isClosed()) throw CStreamClosedError();
}

void CDiskIOStream::prepareFor(LastOperation operation) {
    // The C library wants a repositioning between output and input.
    if (m_last != LastNone && m_last != operation) std::fseek(m_file->fp(), 0, SEEK_CUR);
    m_last = operation;
}

int CDiskIOStream::read(void* buffer, int count) {
    int got = readLax(buffer, count);
    if (got < count) throw CEndOfStreamError();
    return got;
}

int CDiskIOStream::readLax(void* buffer, int count) {
    CMutexLock lock(m_lock);
    checkOpen();
    checkCount(count, "readLax");
    if (count == 0) return 0;
    wxLogNull quiet;
    prepareFor(LastRead);
    FILE* fp = m_file->fp();
    std::clearerr(fp);
    size_t got = m_file->Read(buffer, static_cast<size_t>(count));
    if (static_cast<int>(got) < 0 || std::ferror(fp)) throwFileError("Error reading from file");
    return static_cast<int>(got);
}

int CDiskIOStream::readAvailable(void* buffer, int count) {
    return readLax(buffer, count);
}

int CDiskIOStream::skip(int count) {
    checkCount(count, "skip");
    seekRelative(static_cast<long long>(count));
    return count;
}

int CDiskIOStream::skipLax(int count) {
    CMutexLock lock(m_lock);
    long long length = getLength();
    long long position = getPosition();
    checkOpen();
    checkCount(count, "skipLax");
    long long rest = length > position ? length - position : 0;
    if (static_cast<long long>(count) > rest) count = static_cast<int>(rest);
    seekRelative(static_cast<long long>(count));
    return count;
}

int CDiskIOStream::skipAvailable(int count) {
    return skipLax(count);
}

bool CDiskIOStream::isEndOfStream() const {
    return getPosition() >= getLength();
}

void CDiskIOStream::write(void const* data, int count) {
    CMutexLock lock(m_lock);
    checkOpen();
    checkCount(count, "write");
    if (count == 0) return;
    wxLogNull quiet;
    prepareFor(LastWrite);
    FILE* fp = m_file->fp();
    std::clearerr(fp);
    size_t written = m_file->Write(data, static_cast<size_t>(count));
    if (static_cast<int>(written) < 0 || std::ferror(fp)) throwFileError("Error writing to file");
    if (written != static_cast<size_t>(count)) throwFileError("Error writing to file (not enough bytes written)");
}

int CDiskIOStream::writeNoBlock(void const* data, int count) {
    write(data, count);
    return count;
}

void CDiskIOStream::flushWrite() {
    CMutexLock lock(m_lock);
    checkOpen();
    wxLogNull quiet;
    FILE* fp = m_file->fp();
    std::clearerr(fp);
    if (!m_file->Flush() && std::ferror(fp)) throwFileError("Error flushing file");
}

long long CDiskIOStream::getPosition() const {
    CMutexLock lock(m_lock);
    checkOpen();
    wxLogNull quiet;
    wxFileOffset position = m_file->Tell();
    if (position == -1) throwFileError("Error getting current position");
    return static_cast<long long>(position);
}

long long CDiskIOStream::getLength() const {
    CMutexLock lock(m_lock);
    long long position = getPosition();
    seekInternal(0, SEEK_END);
    long long length = getPosition();
    seekInternal(position, SEEK_SET);
    return length;
}

PT<IStreamMarker> CDiskIOStream::createMarker() {
    return newObj<CMarker>(getPosition());
}

void CDiskIOStream::resetToMarker(IStreamMarker const& marker) {
    CMarker const* own = cast<CMarker>(&marker);
    seek(own->getPosition());
}

void CDiskIOStream::seek(long long position) {
    seekInternal(position, SEEK_SET);
}

void CDiskIOStream::seekFromEnd(long long offset) {
    seekInternal(offset, SEEK_END);
}

void CDiskIOStream::seekRelative(long long offset) {
    seekInternal(offset, SEEK_CUR);
}

void CDiskIOStream::seekInternal(long long offset, int origin) const {
    CMutexLock lock(m_lock);
    checkOpen();
    wxLogNull quiet;
    FILE* fp = m_file->fp();
    std::clearerr(fp);
    if (!m_file->Seek(static_cast<wxFileOffset>(offset), seekModeOf(origin)) && std::ferror(fp)) {
        throwFileError("Error seeking in file");
    }
    // A seek ends a run of reads or writes.
    m_last = LastNone;
}

bool CDiskIOStream::isClosed() const {
    return m_file == nullptr || m_file->fp() == nullptr;
}

void CDiskIOStream::close() {
    CMutexLock lock(m_lock);
    if (isClosed()) return;
    FILE* fp = m_file->Detach();
    std::fclose(fp);
}

PCT<IURI> CDiskIOStream::getURI() const {
    return PCT<IURI>(m_uri.get());
}

bool CDiskIOStream::getCastInfo(std::type_info const& type, IBase const*& /*delegate*/,
                                AggregateInfo const*& /*aggregate*/) const {
    bool in = type == typeid(IInStream) || type == typeid(IResetableInStream) || type == typeid(ISeekableInStream);
    bool out = type == typeid(IOutStream) || type == typeid(IResetableOutStream) || type == typeid(ISeekableOutStream);
    bool io = type == typeid(IIOStream) || type == typeid(IResetableIOStream) || type == typeid(ISeekableIOStream);
    if (!m_readable && (in || io)) return false;
    if (!m_writable && (out || io)) return false;
    return true;
}

} // namespace wx
} // namespace zuvo
