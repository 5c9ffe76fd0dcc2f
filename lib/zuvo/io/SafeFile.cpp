#include "zuvo/io/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <grp.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <unordered_set>
#include <vector>

#include "zuvo/io/SafeFileParts.h"
#include "zuvo/io/SaveRecord.h"

namespace zuvo {

namespace {

std::atomic<FileLockCall> g_lockCall{nullptr};
std::atomic<LocalFileSystemCall> g_localCall{nullptr};

using namespace safefile;

// The moment this process started, in seconds since the epoch: the boot time
// plus the process's start in clock ticks after it; the first call's time when
// the kernel does not tell.
double processStartTime() {
    static double const start = [] {
        double const now = static_cast<double>(std::time(nullptr));
        std::ifstream stat("/proc/self/stat");
        std::string line;
        if (!std::getline(stat, line)) return now;
        std::string::size_type const close = line.rfind(')');
        if (close == std::string::npos) return now;
        // Fields from the third on; the start time is the 22nd.
        std::istringstream fields(line.substr(close + 1));
        std::string field;
        for (int i = 3; i <= 22; ++i) {
            if (!(fields >> field)) return now;
        }
        unsigned long long const ticks = std::strtoull(field.c_str(), nullptr, 10);
        std::ifstream system("/proc/stat");
        std::string key;
        unsigned long long boot = 0;
        while (system >> key) {
            if (key == "btime") {
                system >> boot;
                break;
            }
            system.ignore(1 << 20, '\n');
        }
        long const perSecond = ::sysconf(_SC_CLK_TCK);
        if (boot == 0 || perSecond <= 0) return now;
        return static_cast<double>(boot) + static_cast<double>(ticks) / static_cast<double>(perSecond);
    }();
    return start;
}

// Whether the entry is "." + name + "." + eight hexadecimal digits + ".tmp".
bool isTemporaryOf(std::string const& entry, std::string const& name) {
    std::string const prefix = "." + name + ".";
    if (entry.size() != prefix.size() + 8 + 4 || entry.compare(0, prefix.size(), prefix) != 0) return false;
    for (size_t i = prefix.size(); i < prefix.size() + 8; ++i) {
        char const c = entry[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return entry.compare(prefix.size() + 8, 4, ".tmp") == 0;
}

// The permissions of a new file: 0666 less the process's umask, read from
// the kernel's status so that the mask is never changed, not even briefly.
mode_t newFileMode() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "Umask:") == 0) {
            unsigned long const mask = std::strtoul(line.c_str() + 6, nullptr, 8);
            return static_cast<mode_t>(0666 & ~mask);
        }
    }
    mode_t const mask = ::umask(022);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// A new file ".NAME.XXXXXXXX" + ending beside the target, of a free random
// name, that only its owner may open; -1 with errno on failure.
int createBeside(std::string const& target, char const* ending, int access, std::string& path) {
    std::string folder, name;
    splitPath(target, folder, name);
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof(suffix), ".%08x", static_cast<unsigned int>(random()));
        path = folder + "." + name + suffix + ending;
        int const fd = ::open(path.c_str(), access | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// The extended attribute by which a temporary that no lock vouches for
// tells the process that made it: a journal's record of its writer (user,
// host, boot, process and its start), its other fields empty.
char const writerAttribute[] = "user.zuvo.writer";

// Tells on the new temporary that this process made it.
void markWriter(int fd) {
    SSaveRecord record = recordOfThisSave();
    record.oldDigest.assign(32, '\0');
    record.newDigest.assign(32, '\0');
    std::string const text = formatRecord(record);
    ::fsetxattr(fd, writerAttribute, text.data(), text.size(), 0);
}

// Whether the temporary open on the descriptor tells that a process of this
// user's on this machine made it, and that process has ended.
bool isLeftByEndedProcess(int fd) {
    std::string text(journalRecordSize, '\0');
    ssize_t const size = ::fgetxattr(fd, writerAttribute, &text[0], text.size());
    SSaveRecord record;
    return size == static_cast<ssize_t>(text.size()) && parseRecord(text, record) &&
           record.user == static_cast<unsigned long long>(::geteuid()) && writerOf(record) == Writer::Gone;
}

// Whether the new file takes the extended attribute over: the access ACL
// and the user's own attributes. Others are the system's (security labels)
// or only the superuser's.
bool isKeptAttribute(char const* name) {
    if (std::strcmp(name, journalAttribute) == 0 || std::strcmp(name, savedAttribute) == 0 ||
        std::strcmp(name, writerAttribute) == 0)
        return false;
    return std::strncmp(name, "user.", 5) == 0 || std::strcmp(name, "system.posix_acl_access") == 0;
}

// The target's extended attributes that the new file keeps, each as far as
// the file systems take it.
void copyExtendedAttributes(std::string const& target, int fd) {
    std::vector<char> names;
    for (int attempt = 0; attempt < 4; ++attempt) {
        ssize_t const size = ::llistxattr(target.c_str(), nullptr, 0);
        if (size <= 0) return;
        names.resize(static_cast<size_t>(size));
        ssize_t const listed = ::llistxattr(target.c_str(), names.data(), names.size());
        if (listed >= 0) {
            names.resize(static_cast<size_t>(listed));
            break;
        }
        // Grown in the meantime: ask again.
        if (errno != ERANGE) return;
        names.clear();
    }
    std::vector<char> value;
    for (size_t at = 0; at < names.size();) {
        char const* name = names.data() + at;
        size_t const length = ::strnlen(name, names.size() - at);
        at += length + 1;
        if (at > names.size() || !isKeptAttribute(name)) continue;
        ssize_t const size = ::lgetxattr(target.c_str(), name, nullptr, 0);
        if (size < 0) continue;
        value.resize(static_cast<size_t>(size));
        ssize_t const read = ::lgetxattr(target.c_str(), name, value.data(), value.size());
        if (read < 0) continue;
        ::fsetxattr(fd, name, value.data(), static_cast<size_t>(read), 0);
    }
}

// Whether the temporary may go: its save was interrupted. It was last changed
// before this process started (a save of a program that takes no lock, or
// one that has only just made its file, is left alone), and no save holds
// its lock. Where no lock can be had (a file system that cannot lock, or
// whose locks may be answered late, and any failure of the lock but a held
// one), only a temporary older than any save takes goes, or one that tells
// that a process of this user's on this machine made it that has ended (a
// save there killed or stopped short). The file is opened
// for writing, as NFS's emulated locks need, without waiting on a FIFO; the
// name is checked to lead to the opened file still.
void removeIfStale(std::string const& full, double start) {
    struct stat info;
    if (::lstat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    double const changed = changedAt(info);
    if (changed >= start) return;
    int const fd = ::open(full.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    bool stale = false;
    if (!isLocalFileSystem(fd)) {
        stale = changed < static_cast<double>(std::time(nullptr)) - unlockedStaleAge || isLeftByEndedProcess(fd);
    } else if (lockFile(fd, LOCK_EX | LOCK_NB) == 0) {
        stale = true;
    } else {
        stale = errno != EWOULDBLOCK && (changed < static_cast<double>(std::time(nullptr)) - unlockedStaleAge ||
                                         isLeftByEndedProcess(fd));
    }
    struct stat opened, named;
    if (stale && ::fstat(fd, &opened) == 0 && ::lstat(full.c_str(), &named) == 0 &&
        opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
        ::unlink(full.c_str());
    }
    ::close(fd);
}

// Removes the stale temporaries of the target, whose path is resolved.
void tidy(std::string const& target) {
    std::string folder, name;
    splitPath(target, folder, name);
    if (name.empty()) return;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return;
    std::vector<std::string> found;
    while (dirent* entry = ::readdir(dir)) {
        if (isTemporaryOf(entry->d_name, name)) found.push_back(folder + entry->d_name);
    }
    ::closedir(dir);
    double const start = processStartTime();
    for (std::string const& file : found) removeIfStale(file, start);
}

// Records that the target's temporaries are tidied in this process; false
// when they were already. The set lives as long as the process.
bool markTidied(std::string const& target) {
    static std::mutex* const mutex = new std::mutex();
    static std::unordered_set<std::string>* const tidied = new std::unordered_set<std::string>();
    std::lock_guard<std::mutex> lock(*mutex);
    return tidied->insert(target).second;
}

} // namespace

namespace safefile {

double const unlockedStaleAge = 24 * 3600.0;
double const remoteQuietAge = 5 * 60.0;
char const journalAttribute[] = "user.zuvo.save-journal";
char const savedAttribute[] = "user.zuvo.saved";

// A network or user-space file system (NFS, SMB, FUSE, ...) may answer a lock
// late or never, and a save never waits on one: there files go without locks.
bool isLocalFileSystem(int fd) {
    if (LocalFileSystemCall const call = g_localCall.load()) return call(fd);
    struct statfs info;
    if (::fstatfs(fd, &info) != 0) return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53:     // ext2, ext3, ext4
    case 0x58465342: // xfs
    case 0x9123683E: // btrfs
    case 0x01021994: // tmpfs
    case 0x858458F6: // ramfs
    case 0xF2F52010: // f2fs
    case 0x52654973: // reiserfs
    case 0x3153464A: // jfs
    case 0x794C7630: // overlayfs
    case 0x2FC12FC1: // zfs
    case 0x3434:     // nilfs
    case 0xCA451A4E: // bcachefs
    case 0x4D44:     // vfat
    case 0x2011BAB0: // exfat
        return true;
    default:
        return false;
    }
}

int lockFile(int fd, int operation) {
    FileLockCall const call = g_lockCall.load();
    int result;
    while ((result = call ? call(fd, operation) : ::flock(fd, operation)) != 0 && errno == EINTR) {
    }
    return result;
}

void splitPath(std::string const& path, std::string& folder, std::string& name) {
    std::string::size_type const slash = path.rfind('/');
    folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// The lock is held for as long as the descriptor is open. It is taken without
// waiting: the file is new, and only a tidy that took it for a stale one
// can hold it. It is taken on the machine's own file systems only; where it
// cannot be had (a network or user-space file system, ENOLCK, EOPNOTSUPP),
// `locked` is false and the file goes without, telling the process that
// made it instead (writerAttribute): a tidy then leaves it alone until it is
// older than any save takes, or that process has ended.
int createTempFile(std::string const& target, int access, std::string& tempPath, bool& locked) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        int const fd = createBeside(target, ".tmp", access, tempPath);
        if (fd < 0) return -1;
        errno = 0;
        locked = isLocalFileSystem(fd) && lockFile(fd, LOCK_EX | LOCK_NB) == 0;
        if (!locked && errno == EWOULDBLOCK) {
            // A tidy holds it and removes it: take another name.
            ::unlink(tempPath.c_str());
            ::close(fd);
            continue;
        }
        struct stat info;
        if (::fstat(fd, &info) != 0) {
            int const error = errno;
            ::unlink(tempPath.c_str());
            ::close(fd);
            errno = error;
            return -1;
        }
        // Removed by a tidy in the moment before the lock: take another name.
        if (info.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        if (!locked) markWriter(fd);
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// Gives the new file what the target had, so that a shared file stays open
// to those it was open to: the owner and group as far as the user may give
// them (the owner only the superuser, the group a member of it), the ACL and
// the user's extended attributes, and last the permissions (a new file's
// when there was no target). A file system without owners, permissions or
// attributes keeps what it has.
void keepAttributes(int fd, std::string const& target, STarget const& kept) {
    if (kept.exists) {
        struct stat own;
        if (::fstat(fd, &own) == 0 && (own.st_uid != kept.owner || own.st_gid != kept.group) &&
            ::fchown(fd, kept.owner, kept.group) != 0 && own.st_uid != kept.owner && own.st_gid != kept.group) {
            ::fchown(fd, static_cast<uid_t>(-1), kept.group);
        }
        copyExtendedAttributes(target, fd);
    }
    ::fchmod(fd, kept.mode);
}

void syncFolder(std::string const& target) {
    std::string folder, name;
    splitPath(target, folder, name);
    if (folder.empty()) folder = ".";
    int const fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

double changedAt(struct stat const& info) {
    return static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 1e9;
}

std::string resolvedPath(std::string const& path) {
    std::string target = path;
    if (char* resolved = ::realpath(path.c_str(), nullptr)) {
        target = resolved;
        std::free(resolved);
    }
    return target;
}

// A file made read-only stays, also for the superuser. `kept` receives the
// target's permissions, owner and group, or the permissions of a new file.
int checkReplaceable(std::string const& target, STarget& kept) {
    struct stat info;
    if (::stat(target.c_str(), &info) != 0) {
        if (errno != ENOENT) return errno;
        kept = {false, newFileMode(), 0, 0, 0};
        return 0;
    }
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    kept = {true, info.st_mode & 07777, info.st_uid, info.st_gid, info.st_nlink};
    return 0;
}

bool isMemberOf(gid_t group) {
    if (group == ::getegid()) return true;
    int const count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    int const listed = ::getgroups(count, groups.data());
    return listed > 0 && std::find(groups.begin(), groups.begin() + listed, group) != groups.begin() + listed;
}

// Only the superuser may give a file its owner, and only the superuser or a
// member the group; other names (hard links) would keep the old content.
bool mustWriteInPlace(STarget const& kept) {
    if (!kept.exists) return false;
    if (kept.links > 1) return true;
    if (::geteuid() == 0) return false;
    return kept.owner != ::geteuid() || !isMemberOf(kept.group);
}

int replaceByNewFile(std::string const& target, STarget const& kept, FileContentWriter const& writer,
                     bool strict) {
    std::string tempPath;
    bool locked = false;
    int const fd = createTempFile(target, O_WRONLY, tempPath, locked);
    if (fd < 0) return errno != 0 ? errno : EIO;
    // Where the replaced file's journals are, read before it goes.
    SJournalHint const hint = journalHintOf(target);
    int error = writer ? writer(fd) : 0;
    // Readable by others only now, with its whole content.
    if (error == 0) keepAttributes(fd, target, kept);
    if (error == 0 && strict) error = checkNewFileKept(fd, target, kept);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    // Without a lock only its age keeps the file from a tidy: it is as new as
    // can be when it is renamed.
    if (error == 0 && !locked) ::futimens(fd, nullptr);
    if (error == 0) saveStep("renaming");
    if (error == 0 && ::rename(tempPath.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(tempPath.c_str());
        ::close(fd);
        return error;
    }
    // The file is no temporary any more: it tells no writer. Closing lets the
    // lock go, after the rename; the content is on the disk.
    if (!locked) ::fremovexattr(fd, writerAttribute);
    ::close(fd);
    syncFolder(target);
    dropLeftCopy(target, hint);
    return 0;
}

} // namespace safefile

using namespace safefile;

int writeAllBytes(int fd, char const* data, size_t size) {
    while (size > 0) {
        ssize_t const written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno != 0 ? errno : EIO;
        }
        if (written == 0) return EIO;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return 0;
}

void removeStaleTemporaries(std::string const& path) {
    if (path.empty()) return;
    std::string const target = resolvedPath(path);
    markTidied(target);
    tidy(target);
}

void setFileLockForTests(FileLockCall call) {
    g_lockCall.store(call);
}

void setLocalFileSystemForTests(LocalFileSystemCall call) {
    g_localCall.store(call);
}

int replaceFile(std::string const& path, FileContentWriter const& writer, unsigned long long* otherNames) {
    if (otherNames != nullptr) *otherNames = 0;
    if (path.empty()) return ENOENT;
    std::string const target = resolvedPath(path);
    // Once per file and process: later temporaries are this process's own or
    // those of saves that run beside it.
    if (markTidied(target)) tidy(target);
    STarget kept{};
    if (int const refused = checkReplaceable(target, kept)) return refused;
    if (!mustWriteInPlace(kept)) return replaceByNewFile(target, kept, writer, false);
    bool unlocked = false;
    int const result = replaceInPlace(target, kept, writer, unlocked);
    if (!unlocked) return result;
    // No lock keeps saves apart there: a paused save that went on would mix
    // its bytes with another's. Only a whole new file takes the target's
    // place, where it keeps what others have of it; its other names keep the
    // content it had.
    if (int const refused = newFileRefusal(target, kept)) return refused;
    int const replaced = replaceByNewFile(target, kept, writer, true);
    if (replaced == 0 && otherNames != nullptr && kept.links > 1)
        *otherNames = static_cast<unsigned long long>(kept.links) - 1;
    return replaced;
}

} // namespace zuvo
