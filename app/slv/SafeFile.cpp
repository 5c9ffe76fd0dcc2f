#include "slv/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>

namespace slv {

namespace {

std::string NativePath(wxString const& path) {
    wxCharBuffer const bytes = path.fn_str();
    return bytes.data() != nullptr ? std::string(bytes.data()) : std::string();
}

// A new file beside the target, with the target's permissions when it
// exists; -1 on failure.
int CreateTempFile(std::string const& target, std::string& tempPath) {
    std::string::size_type const slash = target.rfind('/');
    std::string const folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string const name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof(suffix), ".%08x", static_cast<unsigned int>(random()));
        tempPath = folder + "." + name + suffix + ".tmp";
        int const fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            struct stat info;
            if (::stat(target.c_str(), &info) == 0) ::fchmod(fd, info.st_mode & 07777);
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// Writes the new file with the writer, then renames it over the target.
bool Replace(std::string path, std::function<bool(int)> const& writer) {
    if (path.empty()) return false;
    if (char* resolved = ::realpath(path.c_str(), nullptr)) {
        path = resolved;
        std::free(resolved);
    }
    std::string tempPath;
    int const fd = CreateTempFile(path, tempPath);
    if (fd < 0) return false;
    bool ok = writer(fd) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(tempPath.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(tempPath.c_str());
    return ok;
}

} // namespace

bool WriteAll(int fd, char const* data, size_t size) {
    while (size > 0) {
        ssize_t const written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool ReplaceFileContents(wxString const& path, std::string const& bytes) {
    return Replace(NativePath(path), [&bytes](int fd) { return WriteAll(fd, bytes.data(), bytes.size()); });
}

bool ReplaceFileWith(wxString const& path, std::function<bool(int fd)> const& writer) {
    return Replace(NativePath(path), writer);
}

bool ReadWholeFile(wxString const& path, std::string& bytes, size_t limit) {
    bytes.clear();
    int const fd = ::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = true;
    char buffer[65536];
    for (;;) {
        ssize_t const count = ::read(fd, buffer, sizeof(buffer));
        if (count < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (count == 0) break;
        if (bytes.size() + static_cast<size_t>(count) > limit) {
            ok = false;
            break;
        }
        bytes.append(buffer, static_cast<size_t>(count));
    }
    ::close(fd);
    if (!ok) bytes.clear();
    return ok;
}

bool KeepBackup(wxString const& path) {
    std::string const source = NativePath(path);
    int const in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    bool const ok = Replace(source + ".bak", [in](int out) {
        char buffer[65536];
        for (;;) {
            ssize_t const count = ::read(in, buffer, sizeof(buffer));
            if (count < 0 && errno == EINTR) continue;
            if (count < 0) return false;
            if (count == 0) return true;
            if (!WriteAll(out, buffer, static_cast<size_t>(count))) return false;
        }
    });
    ::close(in);
    return ok;
}

} // namespace slv
