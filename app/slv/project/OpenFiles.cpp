#include "slv/project/OpenFiles.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "zuvo/io/SafeFile.h"

namespace slv {

namespace {

std::string& TestFolder() {
    static std::string folder;
    return folder;
}

std::string& TestRuntimeRoot() {
    static std::string folder;
    return folder;
}

std::string& TestHome() {
    static std::string folder;
    return folder;
}

// The user's home folder: HOME where it is a folder of the user's (not one
// that a change of user kept), else as the user database has it; empty
// when unknown.
std::string HomeFolder() {
    if (!TestHome().empty()) return TestHome();
    char const* variable = getenv("HOME");
    struct stat info;
    if (variable != nullptr && variable[0] == '/' && lstat(variable, &info) == 0 && S_ISDIR(info.st_mode) &&
        info.st_uid == geteuid())
        return variable;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 16384));
    passwd entry;
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr || found->pw_dir[0] != '/')
        return std::string();
    return found->pw_dir;
}

// A folder of the user's that may be made: an existing one must be the
// user's and no link.
bool UsersFolder(std::string const& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid();
}

// The largest file whose bytes the stamp takes a digest of: far beyond any
// project, so that a huge file opened by mistake is not read through first.
off_t const DigestedSize = off_t(1) << 30;

// The stamp of the file open on the descriptor, or of the file the path
// leads to when there is no descriptor.
SFileStamp StampOf(int fd, std::string const& path) {
    struct stat info;
    if (fd >= 0 ? fstat(fd, &info) != 0 : stat(path.c_str(), &info) != 0) return SFileStamp();
    SFileStamp stamp;
    stamp.known = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.seconds = info.st_mtim.tv_sec;
    stamp.nanoseconds = info.st_mtim.tv_nsec;
    stamp.changeSeconds = info.st_ctim.tv_sec;
    stamp.changeNanoseconds = info.st_ctim.tv_nsec;
    if (fd >= 0 && S_ISREG(info.st_mode) && info.st_size <= DigestedSize) zuvo::digestOfFile(fd, stamp.digest);
    return stamp;
}

// A folder of this user's alone: made when missing, no link, the user's own
// and closed to others (its permissions narrowed when they were wider).
bool OwnFolder(std::string const& path) {
    if (path.empty()) return false;
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    int const fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    bool own = fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid();
    if (own && (info.st_mode & 077) != 0) own = fchmod(fd, 0700) == 0;
    close(fd);
    return own;
}

// The one folder of the user's marks, chosen without the runtime folder of
// the environment, so that every window of the user finds the others'
// marks: in the runtime folder the system keeps for the user where there is
// one, else in the user's own data folder, where no other user can take the
// name first.
std::string MarkFolder() {
    if (!TestFolder().empty()) return OwnFolder(TestFolder()) ? TestFolder() : std::string();
    std::string const user = std::to_string(static_cast<unsigned long>(geteuid()));
    std::string const runtime = (TestRuntimeRoot().empty() ? std::string("/run/user") : TestRuntimeRoot()) + "/" + user;
    struct stat info;
    if (lstat(runtime.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
        (info.st_mode & 077) == 0) {
        std::string const folder = runtime + "/ziriredo-open";
        return OwnFolder(folder) ? folder : std::string();
    }
    std::string const home = HomeFolder();
    if (home.empty() || !UsersFolder(home + "/.local") || !UsersFolder(home + "/.local/share")) return std::string();
    std::string const folder = home + "/.local/share/ziriredo-open";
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
    if (path.empty()) return SFileStamp();
    // Without waiting on a FIFO; a file that cannot be read has no digest.
    int const fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    SFileStamp const stamp = StampOf(fd, path);
    if (fd >= 0) close(fd);
    return stamp;
}

SFileStamp SFileStamp::OfDescriptor(int fd) {
    if (fd < 0) return SFileStamp();
    return StampOf(fd, std::string());
}

bool SFileStamp::operator==(SFileStamp const& other) const {
    return known == other.known && device == other.device && inode == other.inode && size == other.size &&
           seconds == other.seconds && nanoseconds == other.nanoseconds && changeSeconds == other.changeSeconds &&
           changeNanoseconds == other.changeNanoseconds && digest == other.digest;
}

bool SFileStamp::SameContent(SFileStamp const& other) const {
    if (known != other.known) return false;
    if (!digest.empty() && !other.digest.empty())
        return device == other.device && inode == other.inode && size == other.size && digest == other.digest;
    return *this == other;
}

COpenFileMark::~COpenFileMark() {
    Release();
}

void COpenFileMark::SetFolderForTests(std::string const& folder) {
    TestFolder() = folder;
}

void COpenFileMark::SetPlacesForTests(std::string const& runtimeRoot, std::string const& home) {
    TestRuntimeRoot() = runtimeRoot;
    TestHome() = home;
}

bool COpenFileMark::Mark(std::string const& file) {
    Release();
    if (file.empty()) return false;
    std::string const name = NameOf(Canonical(file));
    // A mark file (or the folder) that another window removes while this one
    // opens it is made again, so that the shared lock lies on the file of
    // that name.
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::string const folder = MarkFolder();
        if (folder.empty()) return false;
        std::string const path = folder + "/" + name;
        int const fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno == ENOENT) continue;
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
