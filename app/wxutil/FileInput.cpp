#include "wxutil/FileInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace wxutil {

bool ReadWholeFile(wxString const& path, std::string& bytes, size_t limit, bool& tooLarge) {
    tooLarge = false;
    wxCharBuffer const name = path.fn_str();
    if (name.data() == nullptr) return false;
    int const fd = ::open(name.data(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = true;
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<unsigned long long>(info.st_size) > limit) {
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

} // namespace wxutil
