// Saves that write the target itself, and the copy of the old content that
// such a save keeps beside the target (".NAME.bak") until the new content is
// complete: the next save takes a copy left behind over, the next open is
// told of it and may put it back. A file with several names in its folder
// has one copy, named after the first of them, found under any.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#include <openssl/evp.h>

#include "zuvo/io/SafeFile.h"
#include "zuvo/io/SafeFileParts.h"

namespace zuvo {

namespace {

using namespace safefile;

std::atomic<SaveStepCall> g_stepCall{nullptr};

// How long a save or an open waits for another save of the file to end, and
// how often it looks.
std::chrono::milliseconds const waitForOthers(30000);
std::chrono::milliseconds const lookAgain(10);

void step(char const* name) {
    if (SaveStepCall const call = g_stepCall.load()) call(name);
}

// A descriptor that closes with its holder.
class CDescriptor {
public:
    explicit CDescriptor(int fd = -1) : m_fd(fd) {}
    ~CDescriptor() { reset(); }
    CDescriptor(CDescriptor const&) = delete;
    CDescriptor& operator=(CDescriptor const&) = delete;

    int get() const { return m_fd; }
    int release() {
        int const fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset(int fd = -1) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// Opens a regular file without following a link by its name and without
// waiting on a FIFO; -1 with errno (EINVAL for a file of another kind).
int openRegular(std::string const& path, int access) {
    int const fd = ::open(path.c_str(), access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        int const error = errno != 0 && S_ISREG(info.st_mode) ? errno : EINVAL;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// Whether the name still leads to the file open on the descriptor.
bool isNamed(int fd, std::string const& path) {
    struct stat open, named;
    return ::fstat(fd, &open) == 0 && open.st_nlink > 0 && ::lstat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// The paths that the copy of the target's content may have: ".NAME.bak" for
// each name in the target's folder that leads to the same file (other names
// of a file with hard links), sorted; a new copy takes the first.
std::vector<std::string> copyPathsOf(std::string const& target) {
    std::string folder, name;
    splitPath(target, folder, name);
    std::vector<std::string> names = {name};
    struct stat info;
    if (::stat(target.c_str(), &info) == 0 && info.st_nlink > 1) {
        if (DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str())) {
            while (dirent* entry = ::readdir(dir)) {
                struct stat other;
                if (entry->d_ino != info.st_ino || name == entry->d_name ||
                    ::fstatat(::dirfd(dir), entry->d_name, &other, AT_SYMLINK_NOFOLLOW) != 0 ||
                    other.st_dev != info.st_dev || other.st_ino != info.st_ino)
                    continue;
                names.push_back(entry->d_name);
            }
            ::closedir(dir);
        }
        std::sort(names.begin(), names.end());
    }
    std::vector<std::string> paths;
    for (std::string const& each : names) paths.push_back(folder + "." + each + ".bak");
    return paths;
}

// The first copy of the target's content that there is, open for reading
// under `path`; -1 when there is none (errno ENOENT) or it cannot be opened.
int openCopy(std::string const& target, std::string& path) {
    for (std::string const& candidate : copyPathsOf(target)) {
        int const fd = openRegular(candidate, O_RDONLY);
        if (fd >= 0 || errno != ENOENT) {
            path = candidate;
            return fd;
        }
    }
    errno = ENOENT;
    return -1;
}

// What the lock of a file tells of the saves that hold it.
enum class Lock {
    Taken,      // this process holds it now
    Held,       // another save held it all the time allowed
    NotLocking, // no lock can be had here: the file's age must tell
};

// Takes the lock, never waiting inside the call (a lock service that does
// not answer holds nothing up); tries again until the time allowed is out.
Lock takeLock(int fd, int operation, bool& waited) {
    if (!isLocalFileSystem(fd)) return Lock::NotLocking;
    auto const deadline = std::chrono::steady_clock::now() + waitForOthers;
    for (;;) {
        if (lockFile(fd, operation | LOCK_NB) == 0) return Lock::Taken;
        if (errno != EWOULDBLOCK) return Lock::NotLocking;
        if (!waited) {
            waited = true;
            step("waiting");
        }
        if (std::chrono::steady_clock::now() >= deadline) return Lock::Held;
        std::this_thread::sleep_for(lookAgain);
    }
}

// Whether a file that no lock vouches for is left over: older than any save.
bool isOld(int fd) {
    struct stat info;
    return ::fstat(fd, &info) == 0 && changedAt(info) < static_cast<double>(std::time(nullptr)) - unlockedStaleAge;
}

// Whether the two files hold the same bytes.
bool sameContent(int one, int other) {
    struct stat a, b;
    if (::fstat(one, &a) != 0 || ::fstat(other, &b) != 0 || a.st_size != b.st_size) return false;
    std::vector<char> left(1 << 16), right(1 << 16);
    for (off_t at = 0; at < a.st_size;) {
        size_t const want = static_cast<size_t>(std::min<off_t>(a.st_size - at, static_cast<off_t>(left.size())));
        ssize_t const got = ::pread(one, left.data(), want, at);
        if (got <= 0 || ::pread(other, right.data(), static_cast<size_t>(got), at) != got ||
            std::memcmp(left.data(), right.data(), static_cast<size_t>(got)) != 0)
            return false;
        at += got;
    }
    return true;
}

// Gives the temporary the copy's name, unless a file has that name already
// (EEXIST); `moved` tells whether the temporary's own name went with it.
int publish(std::string const& temporary, std::string const& copy, bool& moved) {
    moved = false;
    if (::link(temporary.c_str(), copy.c_str()) == 0) return 0;
    int error = errno;
    if (error != EPERM && error != EOPNOTSUPP && error != ENOSYS && error != EMLINK) return error;
    // A file system without hard links: a rename that keeps an existing name.
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, copy.c_str(), RENAME_NOREPLACE) == 0) {
        moved = true;
        return 0;
    }
    error = errno;
    if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP) return error;
    // Nor that: the target's lock keeps other saves of this machine away.
    struct stat info;
    if (::lstat(copy.c_str(), &info) == 0) return EEXIST;
    if (::rename(temporary.c_str(), copy.c_str()) != 0) return errno;
    moved = true;
    return 0;
}

// Copies the target (open on fd) into a new file under the copy's name, made
// whole before it has that name and locked by this save; EEXIST when another
// file took the name meanwhile.
int makeCopy(std::string const& target, int fd, STarget const& kept, std::string const& copyPath, CDescriptor& copy) {
    std::string temporary;
    bool locked = false;
    CDescriptor made(createTempFile(target, O_RDWR, temporary, locked));
    if (made.get() < 0) return errno != 0 ? errno : EIO;
    int error = copyWhole(fd, made.get());
    // Open to those the target is open to, who may have to put it back.
    if (error == 0) keepAttributes(made.get(), target, kept);
    if (error == 0 && ::fsync(made.get()) != 0) error = errno;
    bool moved = false;
    if (error == 0) error = publish(temporary, copyPath, moved);
    if (!moved) ::unlink(temporary.c_str());
    if (error != 0) return error;
    syncFolder(target);
    copy.reset(made.release());
    return 0;
}

// Whether the copy open on the descriptor was left by a save that ended: no
// save holds its lock, or where no lock tells, it is older than any save.
bool isLeft(int copy) {
    if (!isLocalFileSystem(copy)) return isOld(copy);
    if (lockFile(copy, LOCK_EX | LOCK_NB) == 0) return true;
    return errno != EWOULDBLOCK && isOld(copy);
}

// The copy of the old content for a save of the target, which this save then
// holds (its path in copyPath): one that an unfinished save left (it holds
// the last whole content), else a new one. Waits while another save holds
// the copy; EBUSY when it held it all the time allowed.
int takeCopy(std::string const& target, int fd, STarget const& kept, bool& waited, CDescriptor& copy,
             std::string& copyPath) {
    auto const deadline = std::chrono::steady_clock::now() + waitForOthers;
    for (;; std::this_thread::sleep_for(lookAgain)) {
        if (std::chrono::steady_clock::now() >= deadline) return EBUSY;
        CDescriptor found(openCopy(target, copyPath));
        if (found.get() < 0) {
            if (errno != ENOENT) return errno;
            copyPath = copyPathsOf(target).front();
            int const made = makeCopy(target, fd, kept, copyPath, copy);
            if (made != EEXIST) return made;
            continue;
        }
        bool const left = isLeft(found.get());
        if (left && isNamed(found.get(), copyPath)) {
            copy.reset(found.release());
            return 0;
        }
        if (!left && !waited) {
            waited = true;
            step("waiting");
        }
    }
}

// Removes the copy open on the descriptor if its name still leads to it.
void removeCopy(int copy, std::string const& copyPath, std::string const& target) {
    if (isNamed(copy, copyPath) && ::unlink(copyPath.c_str()) == 0) syncFolder(target);
}

} // namespace

namespace safefile {

int replaceInPlace(std::string const& target, STarget const& kept, FileContentWriter const& writer) {
    CDescriptor fd(openRegular(target, O_RDWR));
    if (fd.get() < 0) return errno != 0 ? errno : EIO;
    // One in-place save of the file at a time.
    bool waited = false;
    if (takeLock(fd.get(), LOCK_EX, waited) == Lock::Held) return EBUSY;
    CDescriptor copy;
    std::string copyPath;
    if (int const error = takeCopy(target, fd.get(), kept, waited, copy, copyPath)) return error;
    step("copied");
    int error = ::lseek(fd.get(), 0, SEEK_SET) < 0 ? errno : 0;
    if (error == 0) error = writer ? writer(fd.get()) : 0;
    if (error == 0) {
        step("written");
        off_t const end = ::lseek(fd.get(), 0, SEEK_CUR);
        if (end < 0 || ::ftruncate(fd.get(), end) != 0) error = errno;
    }
    if (error == 0 && ::fsync(fd.get()) != 0) error = errno;
    // A failed write puts the old content back; the copy stays only when
    // even that failed.
    if (error != 0 && copyWhole(copy.get(), fd.get()) != 0) return error;
    removeCopy(copy.get(), copyPath, target);
    return error;
}

void dropLeftCopy(std::string const& target) {
    std::string copyPath;
    CDescriptor copy(openCopy(target, copyPath));
    if (copy.get() >= 0 && isLeft(copy.get())) removeCopy(copy.get(), copyPath, target);
}

} // namespace safefile

bool findUnfinishedSave(std::string const& path, std::string& copyPath) {
    copyPath.clear();
    if (path.empty()) return false;
    std::string const target = resolvedPath(path);
    for (std::string const& named : copyPathsOf(target)) {
        CDescriptor copy(openRegular(named, O_RDONLY));
        if (copy.get() < 0) continue;
        // A save under way holds its copy: it has not ended yet.
        bool waited = false;
        Lock const lock = takeLock(copy.get(), LOCK_SH, waited);
        if (lock == Lock::Held || !isNamed(copy.get(), named)) continue;
        CDescriptor file(openRegular(target, O_RDONLY));
        if (file.get() >= 0 && sameContent(copy.get(), file.get())) {
            // The file holds its old content whole: the copy adds nothing.
            // Where no lock tells, a save may have only just made it.
            if (lock == Lock::Taken && lockFile(copy.get(), LOCK_EX | LOCK_NB) == 0)
                removeCopy(copy.get(), named, target);
            continue;
        }
        copyPath = named;
        return true;
    }
    return false;
}

int restoreUnfinishedSave(std::string const& path) {
    if (path.empty()) return ENOENT;
    std::string const target = resolvedPath(path);
    std::string copyPath;
    CDescriptor copy(openCopy(target, copyPath));
    if (copy.get() < 0) return errno != 0 ? errno : ENOENT;
    CDescriptor fd(openRegular(target, O_RDWR));
    if (fd.get() < 0) return errno != 0 ? errno : EIO;
    bool waited = false;
    if (takeLock(fd.get(), LOCK_EX, waited) == Lock::Held || takeLock(copy.get(), LOCK_EX, waited) == Lock::Held)
        return EBUSY;
    if (int const error = copyWhole(copy.get(), fd.get())) return error;
    removeCopy(copy.get(), copyPath, target);
    return 0;
}

int discardUnfinishedSave(std::string const& path) {
    if (path.empty()) return ENOENT;
    std::string const target = resolvedPath(path);
    std::string copyPath;
    CDescriptor copy(openCopy(target, copyPath));
    if (copy.get() < 0) return errno != 0 ? errno : ENOENT;
    if (isLocalFileSystem(copy.get()) && lockFile(copy.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return EBUSY;
    if (!isNamed(copy.get(), copyPath)) return 0;
    if (::unlink(copyPath.c_str()) != 0) return errno;
    syncFolder(target);
    return 0;
}

bool digestOfFile(int fd, std::string& digest) {
    digest.clear();
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) return false;
    std::vector<char> buffer(1 << 16);
    for (off_t at = 0;;) {
        ssize_t const got = ::pread(fd, buffer.data(), buffer.size(), at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        EVP_DigestUpdate(context.get(), buffer.data(), static_cast<size_t>(got));
        at += got;
    }
    unsigned char value[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), value, &length) != 1) return false;
    digest.assign(reinterpret_cast<char const*>(value), length);
    return true;
}

void setSaveStepForTests(SaveStepCall call) {
    g_stepCall.store(call);
}

} // namespace zuvo
