// Saves that write the target itself, under its lock, and the journal that
// such a save keeps beside the target (".NAME.bak") until the new content is
// complete: the old content and a record of what it guards. A journal is
// trusted only when it is this user's own (a regular file of one link, for
// the user alone, with a whole record) and names the target; it is used only
// while still needed: the target holds neither its old content nor its new
// one, and does not read whole to its reader (the word by which a finished
// save tells its content, which anyone who may write the file can set, never
// retires one alone). A file with several names in its folder has its
// journal under the first of them, found under any. Journals are looked up
// by their names and the target's attribute; the folder is read only where
// those cannot tell.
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
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "zuvo/io/JournalFiles.h"
#include "zuvo/io/SafeFile.h"
#include "zuvo/io/SafeFileParts.h"
#include "zuvo/io/SaveRecord.h"

namespace zuvo {

namespace {

using namespace safefile;

std::atomic<SaveStepCall> g_stepCall{nullptr};

// The wait watch of this thread, innermost first.
thread_local CSaveWaitWatch const* t_waitWatch = nullptr;

void step(char const* name) {
    saveStep(name);
}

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

// Whether the entry is "." + a name + "." + eight hexadecimal digits +
// ".tmp": a temporary of some file of the folder.
bool isTemporaryName(std::string const& entry) {
    size_t const size = entry.size();
    if (size < 1 + 1 + 1 + 8 + 4 || entry[0] != '.' || entry.compare(size - 4, 4, ".tmp") != 0 ||
        entry[size - 13] != '.')
        return false;
    return std::all_of(entry.end() - 12, entry.end() - 4,
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Removes the temporary name that the journal's save, which ended, had no
// time to remove after it gave the journal its own (the journal is made
// under a temporary's name beside the target).
void dropTemporaryName(SJournal const& journal) {
    std::string folder, name;
    splitPath(journal.path, folder, name);
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return;
    while (dirent* entry = ::readdir(dir)) {
        struct stat other;
        if (!isTemporaryName(entry->d_name) ||
            ::fstatat(::dirfd(dir), entry->d_name, &other, AT_SYMLINK_NOFOLLOW) != 0 ||
            other.st_dev != journal.info.st_dev || other.st_ino != journal.info.st_ino)
            continue;
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
        break;
    }
    ::closedir(dir);
}

double timeNow() {
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

} // namespace

namespace safefile {

std::chrono::milliseconds const waitForOthers(30000);
std::chrono::milliseconds const lookAgain(10);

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

bool isNamed(int fd, std::string const& path) {
    struct stat open, named;
    return ::fstat(fd, &open) == 0 && open.st_nlink > 0 && ::lstat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

Lock takeLock(int fd, int operation, bool& waited) {
    if (!isLocalFileSystem(fd)) return Lock::NotLocking;
    auto const deadline = std::chrono::steady_clock::now() + waitForOthers;
    for (;;) {
        if (lockFile(fd, operation | LOCK_NB) == 0) return Lock::Taken;
        if (errno != EWOULDBLOCK) return Lock::NotLocking;
        if (!waitGoesOn(std::string(), waited)) return Lock::Stopped;
        if (std::chrono::steady_clock::now() >= deadline) return Lock::Held;
        std::this_thread::sleep_for(lookAgain);
    }
}

Found openJournal(std::string const& path, struct stat const* target, SJournal& journal) {
    journal.path = path;
    struct stat named;
    if (::lstat(path.c_str(), &named) != 0) return errno == ENOENT ? Found::None : Found::Foreign;
    if (target != nullptr && named.st_dev != target->st_dev) return Found::None;
    journal.fd.reset(openRegular(path, O_RDONLY));
    if (journal.fd.get() < 0) return errno == ENOENT ? Found::None : Found::Foreign;
    struct stat& info = journal.info;
    if (::fstat(journal.fd.get(), &info) != 0 || info.st_uid != ::geteuid() || (info.st_mode & 07777) != 0600 ||
        info.st_size < static_cast<off_t>(journalRecordSize) || (target != nullptr && info.st_dev != target->st_dev))
        return Found::Foreign;
    std::string text(journalRecordSize, '\0');
    off_t const at = info.st_size - static_cast<off_t>(journalRecordSize);
    if (::pread(journal.fd.get(), &text[0], text.size(), at) != static_cast<ssize_t>(text.size()) ||
        !parseRecord(text, journal.record) || journal.record.oldSize != static_cast<unsigned long long>(at) ||
        journal.record.user != static_cast<unsigned long long>(::geteuid()))
        return Found::Foreign;
    if (target != nullptr && journal.record.inode != static_cast<unsigned long long>(target->st_ino))
        return Found::Foreign;
    return Found::Own;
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
    return Save::Remote;
}

double CFolderClock::now() {
    if (!m_known) {
        m_known = true;
        std::string path;
        bool locked = false;
        CDescriptor fd(createTempFile(m_target, O_WRONLY, path, locked));
        if (fd.get() >= 0) {
            ::unlink(path.c_str());
            struct stat info;
            double const here = timeNow();
            if (::futimens(fd.get(), nullptr) == 0 && ::fstat(fd.get(), &info) == 0)
                m_offset = changedAt(info) - here;
        }
    }
    return timeNow() + m_offset;
}

bool isQuiet(SJournal const& journal, int fd, CFolderClock& clock) {
    struct stat kept, file;
    if (::fstat(journal.fd.get(), &kept) != 0 || (fd >= 0 && ::fstat(fd, &file) != 0)) return false;
    double const changed = fd >= 0 ? std::max(changedAt(kept), changedAt(file)) : changedAt(kept);
    return clock.now() - changed >= remoteQuietAge;
}

Save settle(SJournal const& journal, bool& waited) {
    auto const deadline = std::chrono::steady_clock::now() + waitForOthers;
    for (;;) {
        Save const save = saveOf(journal);
        if (save != Save::Running || std::chrono::steady_clock::now() >= deadline) return save;
        if (!waitGoesOn(std::string(), waited)) return Save::Stopped;
        std::this_thread::sleep_for(lookAgain);
    }
}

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

int copyPart(int from, int to, off_t size, off_t half) {
    std::vector<char> buffer(1 << 16);
    for (off_t at = 0; at < size;) {
        if (at == half) saveStep("half");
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

int cutAndSync(int fd, off_t size) {
    if (::ftruncate(fd, size) != 0) return errno;
    return ::fsync(fd) != 0 ? errno : 0;
}

bool isLeft(SJournal const& journal, Save save) {
    struct stat info;
    if (save != Save::Left || ::fstat(journal.fd.get(), &info) != 0) return false;
    if (info.st_nlink == 2) {
        dropTemporaryName(journal);
        if (::fstat(journal.fd.get(), &info) != 0) return false;
    }
    return info.st_nlink == 1;
}

bool isWhole(SJournal const& journal) {
    std::string digest;
    return digestOfPart(journal.fd.get(), static_cast<off_t>(journal.record.oldSize), digest) &&
           digest == journal.record.oldDigest;
}

} // namespace safefile

namespace {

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
    // The target names each name before the journal has it, so that a
    // journal is never where neither its name nor the target tells; a new
    // name is forgotten again when the journal does not come to have it.
    std::string named;
    struct SForget {
        int fd;
        std::string const& path;
        bool keep = false;
        ~SForget() {
            if (!keep && !path.empty()) forgetJournal(fd, path);
        }
    } forget{fd, named};
    if (taken != nullptr) {
        // Over the journal it takes over, whose name still leads to it.
        if (!isNamed(taken->fd.get(), taken->path)) return EAGAIN;
        // Named whether this one or the one it takes over has the name.
        nameJournal(fd, taken->path);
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
            named = candidate;
            nameJournal(fd, named);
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
        // Of two names until its temporary one goes.
        if (!name.path.empty()) step("linked");
    }
    forget.keep = true;
    syncFolder(made.path);
    ::fstat(made.fd.get(), &made.info);
    return 0;
}

// Looks at the target's journals before a save (the target open on fd,
// whose digest it learns once): removes those that guard nothing any more,
// keeps the one that holds the last whole content in `taken`, and in `aside`
// those to keep until the save is done; EBUSY when a save held one all the
// time allowed, ECANCELED when the wait was stopped. Another computer's save
// that has been quiet for a while counts as ended.
int lookAtJournals(std::string const& target, int fd, struct stat const& info, bool& waited,
                   std::unique_ptr<SJournal>& taken, std::vector<std::unique_ptr<SJournal>>& aside,
                   std::string& first) {
    auto const deadline = std::chrono::steady_clock::now() + waitForOthers;
    CFolderClock clock(target);
    for (;; std::this_thread::sleep_for(lookAgain)) {
        // Other saves may have written the target meanwhile: it is read again
        // at each look.
        std::string digest;
        std::string const saved = savedDigestOf(fd);
        taken.reset();
        aside.clear();
        bool running = false;
        std::string runningHost;
        for (std::string const& path : journalsOf(target, fd, first)) {
            std::unique_ptr<SJournal> journal(new SJournal);
            if (openJournal(path, &info, *journal) != Found::Own) continue;
            Save save = saveOf(*journal);
            if (save == Save::Remote && isQuiet(*journal, fd, clock)) save = Save::Left;
            if (journal->record.finished) {
                if (isLeft(*journal, save)) removeJournal(*journal);
                continue;
            }
            if (digest.empty() && !digestOfPart(fd, -1, digest)) return EIO;
            // Another computer's save may run still, unless it wrote its
            // whole content.
            if (save == Save::Running || (save == Save::Remote && digest != journal->record.newDigest)) {
                if (!running) runningHost = save == Save::Remote ? journal->record.host : std::string();
                running = true;
                continue;
            }
            if (save == Save::Left && !isLeft(*journal, save)) continue;
            if (digest == journal->record.newDigest || digest == journal->record.oldDigest) {
                // The file holds what that save began from or wrote: the
                // journal guards nothing.
                removeJournal(*journal);
            } else if (digest == saved) {
                // A save told the content whole since, which cannot be told
                // from a word set by anyone who may write the file: the
                // journal stays, and this save keeps the content too.
                aside.push_back(std::move(journal));
            } else if (!taken && isWhole(*journal)) {
                taken = std::move(journal);
            }
        }
        if (!running) return 0;
        if (std::chrono::steady_clock::now() >= deadline) return EBUSY;
        if (!waitGoesOn(runningHost, waited)) return ECANCELED;
    }
}

} // namespace

namespace safefile {

int replaceInPlace(std::string const& target, STarget const&, FileContentWriter const& writer, bool& unlocked) {
    unlocked = false;
    CDescriptor fd(openRegular(target, O_RDWR));
    if (fd.get() < 0) return errno != 0 ? errno : EIO;
    // One in-place save of the file at a time; none where no lock tells.
    bool waited = false;
    switch (takeLock(fd.get(), LOCK_EX, waited)) {
    case Lock::Taken:
        break;
    case Lock::Held:
        return EBUSY;
    case Lock::Stopped:
        return ECANCELED;
    case Lock::NotLocking:
        unlocked = true;
        return 0;
    }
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
    std::vector<std::unique_ptr<SJournal>> aside;
    std::string first;
    if (int const error = lookAtJournals(target, fd.get(), info, waited, taken, aside, first)) return error;
    if (::fstat(fd.get(), &info) != 0) return errno;
    SJournal journal;
    if (int const error = makeJournal(target, fd.get(), info, taken.get(), record, first, journal)) return error;
    taken.reset();
    step("copied");
    // The user removed the journal meanwhile: the file is left as it is.
    if (!isNamed(journal.fd.get(), journal.path)) return EBUSY;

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
    if (error == 0) {
        // Done only where the file holds what was written and is still the
        // target: a writer that takes no lock may have written it, or a save
        // elsewhere replaced it by a new file, meanwhile.
        std::string holds;
        if (!digestOfPart(fd.get(), -1, holds)) return EIO;
        if (!isNamed(fd.get(), target)) {
            // The journal guards a file that is no longer the target.
            removeJournal(journal);
            forgetJournal(fd.get(), journal.path);
            return ESTALE;
        }
        // The journal stays for the open, which tells whether it is needed.
        if (holds != record.newDigest) return ESTALE;
        // The content the file holds whole now, as read.
        markSaved(fd.get(), holds);
    }
    step("removing");
    if (error == 0) {
        for (std::unique_ptr<SJournal> const& kept : aside) removeJournal(*kept);
    }
    removeJournal(journal);
    forgetJournal(fd.get(), journal.path);
    return error;
}

void dropLeftCopy(std::string const& target, SJournalHint const& hint) {
    std::string first;
    CFolderClock clock(target);
    struct stat file, named;
    if (::stat(target.c_str(), &file) != 0) return;
    SJournalHint byNames = hint;
    byNames.named.clear();
    std::vector<std::string> paths = journalPaths(target, false, byNames, first);
    // Named by the replaced file's word alone.
    bool const namedApart = !hint.named.empty() && std::find(paths.begin(), paths.end(), hint.named) == paths.end();
    if (namedApart) paths.push_back(hint.named);
    for (std::string const& path : paths) {
        // Only beside the target's names, on its file system.
        if (::lstat(path.c_str(), &named) != 0 || named.st_dev != file.st_dev) continue;
        SJournal journal;
        if (openJournal(path, nullptr, journal) != Found::Own) continue;
        // The word may name the journal of another file.
        if (namedApart && path == hint.named && journal.record.inode != hint.inode) continue;
        Save save = saveOf(journal);
        // The file another computer's save wrote is gone: its journal goes
        // once that save has been quiet for a while.
        if (save == Save::Remote && isQuiet(journal, -1, clock)) save = Save::Left;
        if (isLeft(journal, save)) removeJournal(journal);
    }
}

} // namespace safefile

void setSaveStepForTests(SaveStepCall call) {
    g_stepCall.store(call);
}

CSaveWaitWatch::CSaveWaitWatch(SaveWaitCall call) : m_call(std::move(call)), m_before(t_waitWatch) {
    t_waitWatch = this;
}

CSaveWaitWatch::~CSaveWaitWatch() {
    t_waitWatch = m_before;
}

bool CSaveWaitWatch::goesOn(std::string const& host) {
    CSaveWaitWatch const* const watch = t_waitWatch;
    return watch == nullptr || !watch->m_call || watch->m_call(host);
}

namespace safefile {

void saveStep(char const* name) {
    if (SaveStepCall const call = g_stepCall.load()) call(name);
}

bool waitGoesOn(std::string const& host, bool& waited) {
    if (!waited) {
        waited = true;
        saveStep("waiting");
    }
    return CSaveWaitWatch::goesOn(host);
}

} // namespace safefile

} // namespace zuvo
