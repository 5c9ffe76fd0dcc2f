/*
 * Reads files through POSIX descriptors: whole, by count, or as a stream with a window.
 * ReadWholeFile and OpenRegularFileStream both open through OpenRegularFile, which turns away
 * folders, devices and FIFOs. ReadBytes and the windowed stream work on a descriptor that the
 * caller opened and still has to close. ReadBytes moves the descriptor's offset, while the stream
 * keeps a position of its own and leaves that offset alone.
 */
#include "wxutil/FileInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace wxutil {

bool ReadWholeFile(wxString const& path, std::string& bytes, size_t limit, bool& tooLarge) {
    tooLarge = false;
    unsigned long long size = 0;
    int const fd = OpenRegularFile(path, size);
    if (fd < 0) return false;
    bool ok = true;
    // An early refusal that saves the reading. The file may grow after its size was taken, so the
    // loop checks the limit again before each append.
    if (size > limit) {
        tooLarge = true;
        ok = false;
    }
    char buffer[65536];
    while (ok) {
        ssize_t const count = ::read(fd, buffer, sizeof(buffer));
        if (count < 0) {
            if (errno == EINTR) continue;
            ok = false;
        } else if (count == 0) {
            break;
        } else if (bytes.size() + static_cast<size_t>(count) > limit) {
            tooLarge = true;
            ok = false;
        } else {
            // Appends: what the string held before the call stays in front and counts towards the
            // limit in the check above.
            bytes.append(buffer, static_cast<size_t>(count));
        }
    }
    ::close(fd);
    return ok;
}

int OpenRegularFile(wxString const& path, unsigned long long& size) {
    size = 0;
    wxCharBuffer const name = path.fn_str();
    if (name.data() == nullptr) return -1;
    // O_NONBLOCK lets the open of a FIFO without a writer return at once, and O_NOCTTY keeps a
    // terminal from becoming the controlling one. The type is then checked on the descriptor, so
    // it is that of the very file opened.
    int const fd = ::open(name.data(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    size = static_cast<unsigned long long>(info.st_size);
    return fd;
}

std::unique_ptr<wxFileInputStream> OpenRegularFileStream(wxString const& path) {
    unsigned long long size = 0;
    int const fd = OpenRegularFile(path, size);
    if (fd < 0) return nullptr;
    // The stream closes the descriptor.
    return std::make_unique<wxFileInputStream>(fd);
}

// A count of 100000 is read as at most 65536 bytes and then the rest. The file's end also answers
// true, so a caller that needs all the bytes must compare the string's size.
bool ReadBytes(int fd, std::string& bytes, size_t count) {
    char buffer[65536];
    while (count > 0) {
        ssize_t const got = ::read(fd, buffer, std::min(count, sizeof(buffer)));
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<size_t>(got));
        count -= static_cast<size_t>(got);
    }
    return true;
}

CWindowedFileInputStream::CWindowedFileInputStream(int fd, size_t window, wxFileOffset limit)
    : m_fd(fd), m_length(wxInvalidOffset), m_position(0), m_window(std::max<size_t>(window, 1)), m_windowStart(0),
      m_windowBytes(0) {
    struct stat info;
    if (fd >= 0 && ::fstat(fd, &info) == 0) {
        m_length = static_cast<wxFileOffset>(info.st_size);
        // For a file of 1000 bytes, a limit of 300 gives the length 300. A limit of 5000 leaves
        // 1000 but still sets m_limited, so bytes added to the file later are not read.
        m_limited = limit != wxInvalidOffset && limit >= 0;
        if (m_limited && limit < m_length) m_length = limit;
    } else {
        m_lasterror = wxSTREAM_READ_ERROR;
    }
}

ssize_t CWindowedFileInputStream::ReadAt(char* buffer, size_t size, wxFileOffset position) {
    // Nothing past the limit.
    if (m_limited) {
        if (position >= m_length) return 0;
        // With the length 300, a read of 100 bytes at 250 is cut to 50.
        size = static_cast<size_t>(std::min<wxFileOffset>(static_cast<wxFileOffset>(size), m_length - position));
    }
    while (true) {
        ssize_t const got = ::pread(m_fd, buffer, size, static_cast<off_t>(position));
        if (got >= 0 || errno != EINTR) return got;
    }
}

size_t CWindowedFileInputStream::OnSysRead(void* buffer, size_t size) {
    char* out = static_cast<char*>(buffer);
    size_t done = 0;
    bool end = false;
    bool failed = false;
    while (done < size) {
        // With a full window of 262144 bytes from 0, a read of 100 at 262100 takes 44 bytes here,
        // refills the window at 262144 and takes the other 56 on the next pass.
        if (m_position >= m_windowStart && m_position < m_windowStart + static_cast<wxFileOffset>(m_windowBytes)) {
            size_t const offset = static_cast<size_t>(m_position - m_windowStart);
            size_t const count = std::min(size - done, m_windowBytes - offset);
            std::memcpy(out + done, m_window.data() + offset, count);
            done += count;
            m_position += static_cast<wxFileOffset>(count);
            continue;
        }
        // A read as large as the window goes straight to the caller.
        bool const straight = size - done >= m_window.size();
        ssize_t const got = straight ? ReadAt(out + done, size - done, m_position)
                                     : ReadAt(m_window.data(), m_window.size(), m_position);
        if (got <= 0) {
            (got == 0 ? end : failed) = true;
            break;
        }
        if (straight) {
            done += static_cast<size_t>(got);
            m_position += got;
        } else {
            // The position stays: the next pass finds it inside the new window and copies from
            // there.
            m_windowStart = m_position;
            m_windowBytes = static_cast<size_t>(got);
        }
    }
    // As a file stream: the end or the error only when nothing was read.
    if (done > 0) m_lasterror = wxSTREAM_NO_ERROR;
    else if (failed) m_lasterror = wxSTREAM_READ_ERROR;
    else if (end) m_lasterror = wxSTREAM_EOF;
    return done;
}

// Moves only the position and keeps the window. A target past the end is accepted, and the next
// read then meets the end; a negative one is refused and changes nothing.
wxFileOffset CWindowedFileInputStream::OnSysSeek(wxFileOffset pos, wxSeekMode mode) {
    wxFileOffset target = pos;
    if (mode == wxFromCurrent) target = m_position + pos;
    else if (mode == wxFromEnd) target = m_length == wxInvalidOffset ? wxInvalidOffset : m_length + pos;
    if (target == wxInvalidOffset || target < 0) return wxInvalidOffset;
    m_position = target;
    return m_position;
}

} // namespace wxutil
