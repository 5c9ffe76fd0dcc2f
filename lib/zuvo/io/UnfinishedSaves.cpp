// What the open of a file learns of the journals that in-place saves of it
// left, and what it may do with them: put the old content back, remove the
// journal, or another computer's.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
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

// Tells of another computer's journal that guards nothing now, as long as
// none was told before.
void tellRemote(SUnfinishedSave& found, SJournal const& journal, std::string const& digest) {
    if (!found.remoteCopy.empty()) return;
    found.remoteCopy = journal.path;
    found.remoteHost = journal.record.host;
    found.remoteDevice = static_cast<unsigned long long>(journal.info.st_dev);
    found.remoteInode = static_cast<unsigned long long>(journal.info.st_ino);
    found.remoteFileDigest = digest;
}

// Whether what has the name is of the form of another user's journal: a
// regular file of one name, for its owner alone, long enough for a record.
bool isOthersJournal(std::string const& path, unsigned long long& owner) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid == ::geteuid() ||
        (info.st_mode & 07777) != 0600 || info.st_nlink != 1 ||
        info.st_size < static_cast<off_t>(journalRecordSize))
        return false;
    owner = static_cast<unsigned long long>(info.st_uid);
    return true;
}

// Whether the journal was made after the other (its last change is later).
bool isNewer(struct stat const& one, struct stat const& other) {
    return changedAt(one) > changedAt(other);
}

} // namespace

bool findUnfinishedSave(std::string const& path, SUnfinishedSave& found, FileReadCheck const& readsWhole,
                        KeptReadCheck const& keptReadsWhole) {
    found = SUnfinishedSave();
    if (path.empty()) return false;
    std::string const target = resolvedPath(path);
    CDescriptor file(openRegular(target, O_RDONLY));
    struct stat info;
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0) return false;
    std::string const saved = savedDigestOf(file.get());
    std::string digest;
    // Whether the file reads whole to its reader, asked once when needed.
    int readWhole = -1;
    // The journals that may be offered, with their saves' computers.
    std::vector<std::pair<std::unique_ptr<SJournal>, std::string>> offers;
    std::string first;
    for (std::string const& named : journalsOf(target, file.get(), first)) {
        std::unique_ptr<SJournal> held(new SJournal);
        SJournal& journal = *held;
        Found const kind = openJournal(named, &info, journal);
        if (kind == Found::None) continue;
        if (kind == Found::Foreign) {
            SUnfinishedSave::SOthers others;
            others.path = named;
            if (isOthersJournal(named, others.owner)) {
                found.others.push_back(others);
            } else {
                found.ignored.push_back(named);
            }
            continue;
        }
        // A save under way holds its journal: it has not ended yet.
        bool waited = false;
        Save const save = settle(journal, waited);
        if (save == Save::Running || save == Save::Stopped || !isNamed(journal.fd.get(), named)) continue;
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
        if (digest.empty() && !digestOfPart(file.get(), -1, digest)) continue;
        bool const finished = digest == journal.record.newDigest;
        bool const before = digest == journal.record.oldDigest;
        if (finished || (before && save == Save::Left)) {
            // The save wrote its content whole, or never wrote: the journal
            // adds nothing.
            removeJournal(journal);
            forgetJournal(file.get(), named);
            continue;
        }
        if (before) {
            // Another computer's save that has not written (yet).
            tellRemote(found, journal, digest);
            continue;
        }
        // The file holds neither content, but reads whole: the journal
        // guards nothing any more.
        if (readWhole < 0 && readsWhole) readWhole = readsWhole(target) ? 1 : 0;
        if (readWhole == 1) {
            if (save == Save::Remote) {
                tellRemote(found, journal, digest);
            } else {
                removeJournal(journal);
                forgetJournal(file.get(), named);
                found.retired.push_back(named);
                if (digest == saved) found.savedSince = true;
            }
            continue;
        }
        // Nothing reads the file, and a save told its content whole: whether
        // it is, or the word was set by anyone who may write the file, cannot
        // be told here. The journal is left as it is.
        if (readWhole < 0 && digest == saved) continue;
        if (!isWhole(journal)) {
            found.ignored.push_back(named);
            continue;
        }
        offers.emplace_back(std::move(held), save == Save::Remote ? journal.record.host : std::string());
    }
    // The newest is offered (the content before the last save that did not
    // finish) of those whose content reads whole: a save over a file that a
    // word called whole keeps that file's content, damaged or not.
    std::stable_sort(offers.begin(), offers.end(),
                     [](std::pair<std::unique_ptr<SJournal>, std::string> const& one,
                        std::pair<std::unique_ptr<SJournal>, std::string> const& other) {
                         return isNewer(one.first->info, other.first->info);
                     });
    for (auto const& offer : offers) {
        SJournal const& journal = *offer.first;
        if (keptReadsWhole && !keptReadsWhole(journal.fd.get(), journal.record.oldSize)) continue;
        found.copy = journal.path;
        found.host = offer.second;
        found.copyDevice = static_cast<unsigned long long>(journal.info.st_dev);
        found.copyInode = static_cast<unsigned long long>(journal.info.st_ino);
        found.fileDigest = digest;
        break;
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

// Opens the journal again, checked to be the one told of (that path, device
// and inode) and this user's journal of the target; ESTALE when it is not.
int reopenTold(std::string const& path, unsigned long long device, unsigned long long inode,
               struct stat const& target, SJournal& journal) {
    if (path.empty()) return ENOENT;
    if (openJournal(path, &target, journal) != Found::Own ||
        static_cast<unsigned long long>(journal.info.st_dev) != device ||
        static_cast<unsigned long long>(journal.info.st_ino) != inode || journal.record.finished)
        return ESTALE;
    return 0;
}

} // namespace

int restoreUnfinishedSave(std::string const& path, SUnfinishedSave const& found, unsigned long long* otherNames) {
    if (otherNames != nullptr) *otherNames = 0;
    if (path.empty() || found.copy.empty()) return ENOENT;
    std::string const target = resolvedPath(path);
    CDescriptor fd(openRegular(target, O_RDWR));
    if (fd.get() < 0) return errno != 0 ? errno : EIO;
    // The target's lock first: no save of this machine writes it meanwhile.
    bool waited = false;
    Lock const lock = takeLock(fd.get(), LOCK_EX, waited);
    if (lock == Lock::Held) return EBUSY;
    if (lock == Lock::Stopped) return ECANCELED;
    // Where no lock keeps saves apart, only a whole new file takes the
    // file's place (its other names keep what it holds now): refused at once
    // where it could not.
    STarget kept{};
    if (lock == Lock::NotLocking) {
        if (int const refused = checkReplaceable(target, kept)) return refused;
        if (mustWriteInPlace(kept)) {
            if (int const refused = newFileRefusal(target, kept)) return refused;
        }
    }
    struct stat info;
    if (::fstat(fd.get(), &info) != 0) return errno;
    SJournal journal;
    if (int const error = reopenTold(found.copy, found.copyDevice, found.copyInode, info, journal)) return error;
    Save const save = settle(journal, waited);
    if (save == Save::Running) return EBUSY;
    if (save == Save::Stopped) return ECANCELED;
    if (save == Save::Left && !isLeft(journal, save)) return ESTALE;
    if (save == Save::Remote) {
        // Another computer's save may be writing the file still: only once
        // it has been quiet for a while.
        CFolderClock clock(target);
        auto const deadline = std::chrono::steady_clock::now() + waitForOthers;
        while (!isQuiet(journal, fd.get(), clock)) {
            // Gone meanwhile: that save went on to its end.
            if (!isNamed(journal.fd.get(), found.copy)) return ESTALE;
            if (std::chrono::steady_clock::now() >= deadline) return EBUSY;
            if (!waitGoesOn(journal.record.host, waited)) return ECANCELED;
            std::this_thread::sleep_for(lookAgain);
        }
    }
    // A save that came meanwhile changed the file.
    std::string digest;
    if (!digestOfPart(fd.get(), -1, digest)) return EIO;
    if (digest != found.fileDigest) return ESTALE;
    off_t const size = static_cast<off_t>(journal.record.oldSize);
    if (lock == Lock::NotLocking) {
        int const source = journal.fd.get();
        int const error = replaceByNewFile(
            target, kept, [source, size](int to) { return copyPart(source, to, size); }, mustWriteInPlace(kept));
        if (error != 0) return error;
        removeJournal(journal);
        if (otherNames != nullptr && kept.links > 1) *otherNames = static_cast<unsigned long long>(kept.links) - 1;
        return 0;
    }
    if (int const error = copyPart(journal.fd.get(), fd.get(), size)) return error;
    if (int const error = cutAndSync(fd.get(), size)) return error;
    // Put back only where the file holds that content, as read.
    std::string holds;
    if (!digestOfPart(fd.get(), -1, holds)) return EIO;
    if (holds != journal.record.oldDigest || !isNamed(fd.get(), target)) return ESTALE;
    markSaved(fd.get(), holds);
    removeJournal(journal);
    forgetJournal(fd.get(), found.copy);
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
    if (int const error = reopenTold(found.copy, found.copyDevice, found.copyInode, info, journal)) return error;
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

int discardRemoteSave(std::string const& path, SUnfinishedSave const& found) {
    if (path.empty() || found.remoteCopy.empty()) return ENOENT;
    std::string const target = resolvedPath(path);
    CDescriptor file(openRegular(target, O_RDONLY));
    struct stat info;
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0) return errno != 0 ? errno : EIO;
    SJournal journal;
    if (int const error = reopenTold(found.remoteCopy, found.remoteDevice, found.remoteInode, info, journal))
        return error;
    if (saveOf(journal) == Save::Running) return EBUSY;
    // Written meanwhile: that save runs, and its journal is needed.
    std::string digest;
    if (!digestOfPart(file.get(), -1, digest)) return EIO;
    if (digest != found.remoteFileDigest) return ESTALE;
    removeJournal(journal);
    forgetJournal(file.get(), found.remoteCopy);
    return 0;
}

bool digestOfFile(int fd, std::string& digest) {
    return digestOfPart(fd, -1, digest);
}

} // namespace zuvo
