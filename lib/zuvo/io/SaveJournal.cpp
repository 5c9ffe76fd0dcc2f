// Saves that write the target itself, and the journal that such a save keeps
// beside the target (".NAME.bak") until the new content is complete: the old
// content and a record of what it guards. A journal is trusted only when it
// is this user's own (a regular file of one link, for the user alone, with a
// whole record) and names the target; it is used only while still needed:
// the target holds neither its old content nor its new one. A file with
// several names in its folder has its journal under the first of them,
// found under any.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "zuvo/io/SafeFile.h"
#include "zuvo/io/SafeFileParts.h"
#include "zuvo/io/SaveRecord.h"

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

// Removes a temporary by its name when it goes.
class CTemporaryName {
public:
    CTemporaryName() = default;
    ~CTemporaryName() {
        if (!path.empty()) ::unlink(path.c_str());
    }
    CTemporaryName(CTemporaryName const&) = delete;
    CTemporaryName& operator=(CTemporaryName const&) = delete;
    std::string path;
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

// Whether the entry is "." + name + ".bak" or "." + name + "." + eight
// hexadecimal digits + ".bak".
bool isJournalNameOf(std::string const& entry, std::string const& name) {
    std::string const prefix = "." + name + ".";
    if (entry.compare(0, prefix.size(), prefix) != 0) return false;
    std::string const rest = entry.substr(prefix.size());
    if (rest == "bak") return true;
    if (rest.size() != 8 + 4 || rest.compare(8, 4, ".bak") != 0) return false;
    return std::all_of(rest.begin(), rest.begin() + 8,
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The names the target's journal may have, in its folder: those of each name
// there that leads to the same file (other names of a file with hard links),
// sorted; `first` is the plain name of a new one.
std::vector<std::string> journalPathsOf(std::string const& target, std::string& first) {
    std::string folder, name;
    splitPath(target, folder, name);
    std::vector<std::string> names = {name};
    std::vector<std::string> entries;
    struct stat info;
    bool const linked = ::stat(target.c_str(), &info) == 0 && info.st_nlink > 1;
    if (DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            std::string const each = entry->d_name;
            if (each.size() > 4 && each[0] == '.' && each.compare(each.size() - 4, 4, ".bak") == 0) {
                entries.push_back(each);
                continue;
            }
            // Not every file system gives the inode in the entry: each is
            // looked at.
            struct stat other;
            if (!linked || name == each ||
                ::fstatat(::dirfd(dir), entry->d_name, &other, AT_SYMLINK_NOFOLLOW) != 0 ||
                other.st_dev != info.st_dev || other.st_ino != info.st_ino)
                continue;
            names.push_back(each);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    first = folder + "." + names.front() + ".bak";
    std::vector<std::string> paths;
    for (std::string const& entry : entries) {
        if (std::any_of(names.begin(), names.end(),
                        [&entry](std::string const& each) { return isJournalNameOf(entry, each); }))
            paths.push_back(folder + entry);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The journal that the file open on the descriptor names (see
// journalAttribute), unless it is one of the paths; empty when none.
std::string namedJournal(int fd, std::vector<std::string> const& paths) {
    char value[4096];
    ssize_t const size = ::fgetxattr(fd, journalAttribute, value, sizeof value);
    if (size <= 0 || value[0] != '/') return std::string();
    std::string const path(value, static_cast<size_t>(size));
    if (path.find('\0') != std::string::npos || std::find(paths.begin(), paths.end(), path) != paths.end())
        return std::string();
    std::string folder, name;
    splitPath(path, folder, name);
    if (name.size() < 6 || name[0] != '.' || name.compare(name.size() - 4, 4, ".bak") != 0) return std::string();
    return path;
}

// Names the journal on the file, or (empty path) names none; as far as the
// file system keeps user attributes.
void nameJournal(int fd, std::string const& path) {
    if (path.empty()) {
        ::fremovexattr(fd, journalAttribute);
    } else {
        ::fsetxattr(fd, journalAttribute, path.data(), path.size(), 0);
    }
}

// Names no journal on the file any more if it named that one.
void forgetJournal(int fd, std::string const& path) {
    char value[4096];
    ssize_t const size = ::fgetxattr(fd, journalAttribute, value, sizeof value);
    if (size > 0 && std::string(value, static_cast<size_t>(size)) == path) ::fremovexattr(fd, journalAttribute);
}

// The target's journals: those beside it, then the one it names elsewhere.
std::vector<std::string> journalsOf(std::string const& target, int fd, std::string& first) {
    std::vector<std::string> paths = journalPathsOf(target, first);
    std::string const named = namedJournal(fd, paths);
    if (!named.empty()) paths.push_back(named);
    return paths;
}

// What the lock of a file tells of the saves that hold it.
enum class Lock {
    Taken,      // this process holds it now
    Held,       // another save held it all the time allowed
    NotLocking, // no lock can be had here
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

// A journal found at one of the target's journal names.
struct SJournal {
    std::string path;
    CDescriptor fd;
    SSaveRecord record;
    struct stat info;
};

enum class Found {
    None,    // nothing has the name
    Foreign, // something that is not this user's journal of the target
    Own,
};

// Opens what has the name and checks that it is this user's own journal (a
// regular file of the user's, for the user alone, holding the old content
// and a whole record) of the target (null: of any file). The count of its
// links is checked once no save holds it (see isLeft).
Found openJournal(std::string const& path, struct stat const* target, SJournal& journal) {
    journal.path = path;
    journal.fd.reset(openRegular(path, O_RDONLY));
    if (journal.fd.get() < 0) return errno == ENOENT ? Found::None : Found::Foreign;
    struct stat& info = journal.info;
    if (::fstat(journal.fd.get(), &info) != 0 || info.st_uid != ::geteuid() || (info.st_mode & 07777) != 0600 ||
        info.st_size < static_cast<off_t>(journalRecordSize))
        return Found::Foreign;
    std::string text(journalRecordSize, '\0');
    off_t const at = info.st_size - static_cast<off_t>(journalRecordSize);
    if (::pread(journal.fd.get(), &text[0], text.size(), at) != static_cast<ssize_t>(text.size()) ||
        !parseRecord(text, journal.record) || journal.record.oldSize != static_cast<unsigned long long>(at) ||
        journal.record.user != static_cast<unsigned long long>(::geteuid()))
        return Found::Foreign;
    if (target != nullptr && (journal.record.device != static_cast<unsigned long long>(target->st_dev) ||
                              journal.record.inode != static_cast<unsigned long long>(target->st_ino)))
        return Found::Foreign;
    return Found::Own;
}

// What a journal's lock, or where there is none its record, tells.
enum class Save {
    Left,    // its save ended: this process holds its lock where there is one
    Running, // a save still holds it
    Remote,  // of another computer, younger than a day, where no lock tells
};

// Whether a file that no lock vouches for is older than any save.
bool isOld(int fd) {
    struct stat info;
    return ::fstat(fd, &info) == 0 && changedAt(info) < static_cast<double>(std::time(nullptr)) - unlockedStaleAge;
}

Save saveOf(SJournal const& journal) {
    if (isLocalFileSystem(journal.fd.get())) {
        if (lockFile(journal.fd.get(), LOCK_EX | LOCK_NB) == 0) return Save::Left;
        if (errno == EWOULDBLOCK) return Save::Running;
    }
    switch (writerOf(journal.record)) {
    case Writer::Running:
        return Save::Running;
    case Writer::Gone:
        return Save::Left;
    case Writer::Unknown:
        break;
    }
    return isOld(journal.fd.get()) ? Save::Left : Save::Remote;
}

// Waits while a save holds the journal, up to the time allowed.
Save settle(SJournal const& journal, bool& waited) {
    auto const deadline = std::chrono::steady_clock::now() + waitForOthers;
    for (;;) {
        Save const save = saveOf(journal);
        if (save != Save::Running || std::chrono::steady_clock::now() >= deadline) return save;
        if (!waited) {
            waited = true;
            step("waiting");
        }
        std::this_thread::sleep_for(lookAgain);
    }
}

// Writes the record over the journal's own, by its name, checked to lead to
// the journal still.
bool rewriteRecord(SJournal const& journal) {
    CDescriptor fd(openRegular(journal.path, O_WRONLY));
    struct stat info;
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || info.st_dev != journal.info.st_dev ||
        info.st_ino != journal.info.st_ino)
        return false;
    std::string const text = formatRecord(journal.record);
    return ::pwrite(fd.get(), text.data(), text.size(), static_cast<off_t>(journal.record.oldSize)) ==
               static_cast<ssize_t>(text.size()) &&
           ::fsync(fd.get()) == 0;
}

// Removes the journal if its name still leads to it; one that cannot go is
// marked finished, so that it never comes back over newer content.
void removeJournal(SJournal& journal) {
    if (!isNamed(journal.fd.get(), journal.path)) return;
    if (::unlink(journal.path.c_str()) == 0) {
        syncFolder(journal.path);
        return;
    }
    if (!journal.record.finished) {
        journal.record.finished = true;
        rewriteRecord(journal);
    }
}

// Copies the first `size` bytes of one file over the other from their
// starts; 0 or the errno. Stops at `half` bytes for the step of that name.
int copyPart(int from, int to, off_t size, off_t half = -1) {
    std::vector<char> buffer(1 << 16);
    for (off_t at = 0; at < size;) {
        if (at == half) step("half");
        off_t limit = half > at ? half : size;
        size_t const want = static_cast<size_t>(std::min<off_t>(limit - at, static_cast<off_t>(buffer.size())));
        ssize_t const got = ::pread(from, buffer.data(), want, at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return errno;
        if (got == 0) return EIO;
        for (ssize_t done = 0; done < got;) {
            ssize_t const put = ::pwrite(to, buffer.data() + done, static_cast<size_t>(got - done), at + done);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) return put < 0 ? errno : EIO;
            done += put;
        }
        at += got;
    }
    return 0;
}

// Cuts the file after `size` bytes and syncs it.
int cutAndSync(int fd, off_t size) {
    if (::ftruncate(fd, size) != 0) return errno;
    return ::fsync(fd) != 0 ? errno : 0;
}

// Gives the made journal its name, unless a file has that name already
// (EEXIST); `moved` tells whether the temporary's own name went with it.
int publish(std::string const& temporary, std::string const& journal, bool& moved) {
    moved = false;
    if (::link(temporary.c_str(), journal.c_str()) == 0) return 0;
    int error = errno;
    if (error != EPERM && error != EOPNOTSUPP && error != ENOSYS && error != EMLINK) return error;
    // A file system without hard links: a rename that keeps an existing name.
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, journal.c_str(), RENAME_NOREPLACE) == 0) {
        moved = true;
        return 0;
    }
    error = errno;
    if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP) return error;
    // Nor that: the target's lock keeps other saves of this machine away.
    struct stat info;
    if (::lstat(journal.c_str(), &info) == 0) return EEXIST;
    if (::rename(temporary.c_str(), journal.c_str()) != 0) return errno;
    moved = true;
    return 0;
}

// The journal of this save: the old content (that of the journal it takes
// over, else the target's) and the record, made whole and synced before it
// gets its name: that of the journal it takes over, else the first free one.
int makeJournal(std::string const& target, int fd, struct stat const& info, SJournal* taken, SSaveRecord record,
                std::string const& first, SJournal& made) {
    std::string temporary;
    bool locked = false;
    made.fd.reset(createTempFile(target, O_RDWR, temporary, locked));
    if (made.fd.get() < 0) return errno != 0 ? errno : EIO;
    CTemporaryName name;
    name.path = temporary;
    // For the user alone, whatever the process's mask took away.
    if (::fchmod(made.fd.get(), 0600) != 0) return errno;
    int const source = taken != nullptr ? taken->fd.get() : fd;
    off_t const size = taken != nullptr ? static_cast<off_t>(taken->record.oldSize) : info.st_size;
    record.device = static_cast<unsigned long long>(info.st_dev);
    record.inode = static_cast<unsigned long long>(info.st_ino);
    record.oldSize = static_cast<unsigned long long>(size);
    int error = copyPart(source, made.fd.get(), size);
    if (error == 0 && !digestOfPart(made.fd.get(), size, record.oldDigest)) error = EIO;
    if (error == 0 && taken != nullptr && record.oldDigest != taken->record.oldDigest) error = EIO;
    std::string const text = formatRecord(record);
    if (error == 0 && ::pwrite(made.fd.get(), text.data(), text.size(), size) != static_cast<ssize_t>(text.size()))
        error = errno != 0 ? errno : EIO;
    if (error == 0) error = cutAndSync(made.fd.get(), size + static_cast<off_t>(text.size()));
    if (error != 0) return error;
    made.record = record;
    if (taken != nullptr) {
        // Over the journal it takes over, whose name still leads to it.
        if (!isNamed(taken->fd.get(), taken->path)) return EAGAIN;
        if (::rename(temporary.c_str(), taken->path.c_str()) != 0) return errno;
        name.path.clear();
        made.path = taken->path;
    } else {
        std::string const stem = first.substr(0, first.size() - 4);
        std::random_device seed;
        std::mt19937 random(seed());
        std::string candidate = first;
        for (int attempt = 0;; ++attempt) {
            bool moved = false;
            error = publish(temporary, candidate, moved);
            if (moved) name.path.clear();
            if (error != EEXIST) break;
            if (attempt == 100) return EEXIST;
            // A file that is no journal of this save has the name: another.
            char suffix[16];
            std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned int>(random()));
            candidate = stem + suffix + ".bak";
        }
        if (error != 0) return error;
        made.path = candidate;
    }
    syncFolder(made.path);
    ::fstat(made.fd.get(), &made.info);
    return 0;
}

// Whether the journal was left by a save that ended and is a journal of one
// link (a journal is made whole under another name, then given its own).
bool isLeft(SJournal const& journal, Save save) {
    struct stat info;
    return save == Save::Left && ::fstat(journal.fd.get(), &info) == 0 && info.st_nlink == 1;
}

// Whether the journal's old content is whole: its digest as recorded.
bool isWhole(SJournal const& journal) {
    std::string digest;
    return digestOfPart(journal.fd.get(), static_cast<off_t>(journal.record.oldSize), digest) &&
           digest == journal.record.oldDigest;
}

// Looks at the target's journals before a save (the target open on fd,
// whose digest it learns once): removes those that guard nothing any more,
// keeps the one that holds the last whole content in `taken`; EBUSY when a
// save held one all the time allowed.
int lookAtJournals(std::string const& target, int fd, struct stat const& info, bool& waited,
                   std::unique_ptr<SJournal>& taken, std::string& first) {
    auto const deadline = std::chrono::steady_clock::now() + waitForOthers;
    for (;; std::this_thread::sleep_for(lookAgain)) {
        // Where no lock keeps them off, other saves may write the target
        // meanwhile: it is read again at each look.
        std::string digest;
        taken.reset();
        bool running = false;
        for (std::string const& path : journalsOf(target, fd, first)) {
            std::unique_ptr<SJournal> journal(new SJournal);
            if (openJournal(path, &info, *journal) != Found::Own) continue;
            Save const save = saveOf(*journal);
            if (journal->record.finished) {
                if (isLeft(*journal, save)) removeJournal(*journal);
                continue;
            }
            if (digest.empty() && !digestOfPart(fd, -1, digest)) return EIO;
            bool const needed = digest != journal->record.newDigest && digest != journal->record.oldDigest;
            // Another computer's save may run still, unless it wrote its
            // whole content.
            if (save == Save::Running || (save == Save::Remote && digest != journal->record.newDigest)) {
                running = true;
                continue;
            }
            if (save == Save::Left && !isLeft(*journal, save)) continue;
            if (!needed) {
                removeJournal(*journal);
            } else if (!taken && isWhole(*journal)) {
                taken = std::move(journal);
            }
        }
        if (!running) return 0;
        if (std::chrono::steady_clock::now() >= deadline) return EBUSY;
        if (!waited) {
            waited = true;
            step("waiting");
        }
    }
}

} // namespace

namespace safefile {

int replaceInPlace(std::string const& target, STarget const&, FileContentWriter const& writer) {
    CDescriptor fd(openRegular(target, O_RDWR));
    if (fd.get() < 0) return errno != 0 ? errno : EIO;
    // One in-place save of the file at a time.
    bool waited = false;
    if (takeLock(fd.get(), LOCK_EX, waited) == Lock::Held) return EBUSY;
    struct stat info;
    if (::fstat(fd.get(), &info) != 0) return errno;
    // The new content, whole, in a file of no name beside the target first:
    // a failed write leaves the target untouched, a save that ends leaves
    // nothing of it.
    std::string freshPath;
    bool locked = false;
    CDescriptor fresh(createTempFile(target, O_RDWR, freshPath, locked));
    if (fresh.get() < 0) return errno != 0 ? errno : EIO;
    ::unlink(freshPath.c_str());
    if (int const error = writer ? writer(fresh.get()) : 0) return error;
    struct stat written;
    if (::fstat(fresh.get(), &written) != 0) return errno;
    SSaveRecord record = recordOfThisSave();
    if (!digestOfPart(fresh.get(), written.st_size, record.newDigest)) return EIO;

    std::unique_ptr<SJournal> taken;
    std::string first;
    if (int const error = lookAtJournals(target, fd.get(), info, waited, taken, first)) return error;
    if (::fstat(fd.get(), &info) != 0) return errno;
    SJournal journal;
    if (int const error = makeJournal(target, fd.get(), info, taken.get(), record, first, journal)) return error;
    taken.reset();
    nameJournal(fd.get(), journal.path);
    step("copied");

    int error = copyPart(fresh.get(), fd.get(), written.st_size, written.st_size / 2);
    if (error == 0) {
        step("written");
        if (::ftruncate(fd.get(), written.st_size) != 0) error = errno;
    }
    if (error == 0) {
        step("truncated");
        if (::fsync(fd.get()) != 0) error = errno;
    }
    // A failed write puts the old content back; the journal stays only when
    // even that failed.
    if (error != 0 && (copyPart(journal.fd.get(), fd.get(), static_cast<off_t>(journal.record.oldSize)) != 0 ||
                       cutAndSync(fd.get(), static_cast<off_t>(journal.record.oldSize)) != 0))
        return error;
    step("removing");
    removeJournal(journal);
    nameJournal(fd.get(), std::string());
    return error;
}

void dropLeftCopy(std::string const& target) {
    std::string first;
    for (std::string const& path : journalPathsOf(target, first)) {
        SJournal journal;
        if (openJournal(path, nullptr, journal) != Found::Own) continue;
        if (isLeft(journal, saveOf(journal))) removeJournal(journal);
    }
}

} // namespace safefile

bool findUnfinishedSave(std::string const& path, SUnfinishedSave& found) {
    found = SUnfinishedSave();
    if (path.empty()) return false;
    std::string const target = resolvedPath(path);
    CDescriptor file(openRegular(target, O_RDONLY));
    struct stat info;
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0) return false;
    std::string first;
    for (std::string const& named : journalsOf(target, file.get(), first)) {
        SJournal journal;
        Found const kind = openJournal(named, &info, journal);
        if (kind == Found::None) continue;
        if (kind == Found::Foreign) {
            found.ignored.push_back(named);
            continue;
        }
        // A save under way holds its journal: it has not ended yet.
        bool waited = false;
        Save const save = settle(journal, waited);
        if (save == Save::Running || !isNamed(journal.fd.get(), named)) continue;
        if (save == Save::Left && !isLeft(journal, save)) {
            found.ignored.push_back(named);
            continue;
        }
        if (journal.record.finished) {
            if (save == Save::Left) {
                removeJournal(journal);
                forgetJournal(file.get(), named);
            }
            continue;
        }
        std::string digest;
        if (!digestOfPart(file.get(), -1, digest)) continue;
        bool const finished = digest == journal.record.newDigest;
        if (finished || digest == journal.record.oldDigest) {
            // The save wrote its content whole, or never wrote: the journal
            // adds nothing. Another computer's may only just have made it.
            if (save == Save::Left || finished) {
                removeJournal(journal);
                forgetJournal(file.get(), named);
            }
            continue;
        }
        if (!isWhole(journal)) {
            found.ignored.push_back(named);
            continue;
        }
        // The first one is offered; the others are looked at for what they
        // tell.
        if (!found.copy.empty()) continue;
        found.copy = named;
        if (save == Save::Remote) found.host = journal.record.host;
        found.copyDevice = static_cast<unsigned long long>(journal.info.st_dev);
        found.copyInode = static_cast<unsigned long long>(journal.info.st_ino);
        found.fileDigest = digest;
    }
    return !found.copy.empty();
}

bool findUnfinishedSave(std::string const& path, std::string& copy) {
    SUnfinishedSave found;
    bool const result = findUnfinishedSave(path, found);
    copy = found.copy;
    return result;
}

namespace {

// Opens the offered journal again, checked to be the one offered and this
// user's journal of the target; ESTALE when it is not.
int reopenOffered(SUnfinishedSave const& found, struct stat const& target, SJournal& journal) {
    if (found.copy.empty()) return ENOENT;
    if (openJournal(found.copy, &target, journal) != Found::Own ||
        static_cast<unsigned long long>(journal.info.st_dev) != found.copyDevice ||
        static_cast<unsigned long long>(journal.info.st_ino) != found.copyInode || journal.record.finished)
        return ESTALE;
    return 0;
}

} // namespace

int restoreUnfinishedSave(std::string const& path, SUnfinishedSave const& found) {
    if (path.empty() || found.copy.empty()) return ENOENT;
    std::string const target = resolvedPath(path);
    CDescriptor fd(openRegular(target, O_RDWR));
    if (fd.get() < 0) return errno != 0 ? errno : EIO;
    // The target's lock first: no save of this machine writes it meanwhile.
    bool waited = false;
    if (takeLock(fd.get(), LOCK_EX, waited) == Lock::Held) return EBUSY;
    struct stat info;
    if (::fstat(fd.get(), &info) != 0) return errno;
    SJournal journal;
    if (int const error = reopenOffered(found, info, journal)) return error;
    Save const save = settle(journal, waited);
    if (save == Save::Running) return EBUSY;
    if (save == Save::Left && !isLeft(journal, save)) return ESTALE;
    // A save that came meanwhile changed the file.
    std::string digest;
    if (!digestOfPart(fd.get(), -1, digest)) return EIO;
    if (digest != found.fileDigest) return ESTALE;
    off_t const size = static_cast<off_t>(journal.record.oldSize);
    if (int const error = copyPart(journal.fd.get(), fd.get(), size)) return error;
    if (int const error = cutAndSync(fd.get(), size)) return error;
    removeJournal(journal);
    nameJournal(fd.get(), std::string());
    return 0;
}

int restoreUnfinishedSave(std::string const& path) {
    SUnfinishedSave found;
    if (!findUnfinishedSave(path, found)) return ENOENT;
    return restoreUnfinishedSave(path, found);
}

int discardUnfinishedSave(std::string const& path, SUnfinishedSave const& found) {
    if (path.empty() || found.copy.empty()) return ENOENT;
    std::string const target = resolvedPath(path);
    CDescriptor file(openRegular(target, O_RDONLY));
    struct stat info;
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0) return errno != 0 ? errno : EIO;
    SJournal journal;
    if (int const error = reopenOffered(found, info, journal)) return error;
    Save const save = saveOf(journal);
    if (save == Save::Running) return EBUSY;
    if (save == Save::Left && !isLeft(journal, save)) return ESTALE;
    removeJournal(journal);
    forgetJournal(file.get(), found.copy);
    return 0;
}

int discardUnfinishedSave(std::string const& path) {
    SUnfinishedSave found;
    if (!findUnfinishedSave(path, found)) return ENOENT;
    return discardUnfinishedSave(path, found);
}

bool digestOfFile(int fd, std::string& digest) {
    return digestOfPart(fd, -1, digest);
}

void setSaveStepForTests(SaveStepCall call) {
    g_stepCall.store(call);
}

} // namespace zuvo
