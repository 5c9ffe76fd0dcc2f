#include "slv/project/OpenFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <wx/stdpaths.h>

namespace slv {

namespace {

std::string& TestFolder() {
    static std::string folder;
    return folder;
}

SFileStamp StampOf(struct stat const& info) {
    SFileStamp stamp;
    stamp.known = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.seconds = info.st_mtim.tv_sec;
    stamp.nanoseconds = info.st_mtim.tv_nsec;
    return stamp;
}

// A folder of this user's own, made when missing.
bool OwnFolder(std::string const& path) {
    if (path.empty()) return false;
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid();
}

std::string MarkFolder() {
    if (!TestFolder().empty()) return OwnFolder(TestFolder()) ? TestFolder() : std::string();
    char const* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        std::string const folder = std::string(runtime) + "/ziriredo-open";
        if (OwnFolder(folder)) return folder;
    }
    std::string const data = std::string(wxStandardPaths::Get().GetUserDataDir().utf8_str());
    if (data.empty() || data[0] != '/') return std::string();
    // The program's folder of the user's data, as the program made it.
    struct stat info;
    if (stat(data.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::string();
    std::string const folder = data + "/open";
    return OwnFolder(folder) ? folder : std::string();
}

// FNV-1a of the bytes: the same name for the same path in every start.
std::string NameOf(std::string const& path) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : path) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.lock", static_cast<unsigned long long>(hash));
    return name;
}

// The full path without links, else as given.
std::string Canonical(std::string const& path) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) != nullptr) return resolved;
    return path;
}

bool SameFile(int fd, std::string const& path) {
    struct stat open, named;
    return fstat(fd, &open) == 0 && stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

} // namespace

SFileStamp SFileStamp::OfPath(std::string const& path) {
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) != 0) return SFileStamp();
    return StampOf(info);
}

SFileStamp SFileStamp::OfDescriptor(int fd) {
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0) return SFileStamp();
    return StampOf(info);
}

bool SFileStamp::operator==(SFileStamp const& other) const {
    return known == other.known && device == other.device && inode == other.inode && size == other.size &&
           seconds == other.seconds && nanoseconds == other.nanoseconds;
}

COpenFileMark::~COpenFileMark() {
    Release();
}

void COpenFileMark::SetFolderForTests(std::string const& folder) {
    TestFolder() = folder;
}

bool COpenFileMark::Mark(std::string const& file) {
    Release();
    if (file.empty()) return false;
    std::string const folder = MarkFolder();
    if (folder.empty()) return false;
    std::string const path = folder + "/" + NameOf(Canonical(file));
    // A mark file that another window removes while this one opens it is
    // opened again, so that the shared lock lies on the file of that name.
    for (int attempt = 0; attempt < 3; ++attempt) {
        int const fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) return false;
        // Another window's shared lock keeps this exclusive one off.
        bool const other = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        bool held = false;
        for (int wait = 0; wait < 50 && !held; ++wait) {
            held = flock(fd, LOCK_SH | LOCK_NB) == 0;
            // Another window tests with its exclusive lock for a moment.
            if (!held) usleep(2000);
        }
        if (held && SameFile(fd, path)) {
            m_fd = fd;
            m_path = path;
            return other;
        }
        close(fd);
        if (!held) return other;
    }
    return false;
}

void COpenFileMark::Release() {
    if (m_fd < 0) return;
    // The last window that has the file open removes the mark, and the
    // folder when it holds no other.
    if (flock(m_fd, LOCK_EX | LOCK_NB) == 0 && unlink(m_path.c_str()) == 0)
        rmdir(m_path.substr(0, m_path.rfind('/')).c_str());
    close(m_fd);
    m_fd = -1;
    m_path.clear();
}

} // namespace slv
