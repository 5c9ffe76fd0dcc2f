#include "wxutil/FileInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace wxutil {

bool ReadWholeFile(wxString const& path, std::string& bytes, size_t limit, bool& tooLarge) {
    tooLarge = false;
    unsigned long long size = 0;
    int const fd = OpenRegularFile(path, size);
    if (fd < 0) return false;
    bool ok = true;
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

} // namespace wxutil
