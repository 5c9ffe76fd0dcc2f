// Saves that write the file itself (a file with other names, or whose owner
// a new file could not keep): ended at any step by a real kill, they leave
// the old content, the new, or a journal beside the file that the next save
// takes over and the next open is told of only while it is needed; two of
// them at once take turns. A journal is trusted only when it is the user's
// own and names the file.
#include <grp.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "zuvo/io/SafeFile.h"
#include "zuvo/wx/disk/share_support.h"
#include "zuvo/wx/disk/support.h"

namespace {

using namespace disktest;

// The step at which the child scenario stops itself.
std::string g_stop;

// Saves in place as "PATH LENGTH LETTER STOP SYSTEM" asks: LENGTH bytes of
// LETTER, written in two halves. Stops itself (SIGSTOP) at the save's step
// STOP, or between the writer's halves for "writing" ("none": never); with
// SYSTEM "remote" the file system counts as one without locks. Tells each
// step, then the other names the save parted the file from ("names parted
// N") and the result (and, refused for ENOLCK, "refused for REASON ID").
// With SAFEFILE_AS set to "UID GID", saves as that
// user; with SAFEFILE_MACHINE, on another machine.
TEST(Child, DISABLED_SaveInPlace) {
    char const* request = getenv("SAFEFILE_INPLACE");
    ASSERT_NE(nullptr, request);
    char path[PATH_MAX], stop[32], system[32];
    char letter = 0;
    size_t length = 0;
    ASSERT_EQ(5, std::sscanf(request, "%4095s %zu %c %31s %31s", path, &length, &letter, stop, system));
    becomeRequestedMachine();
    becomeRequestedUser();
    g_stop = stop;
    if (std::strcmp(system, "remote") == 0) zuvo::setLocalFileSystemForTests([](int) { return false; });
    zuvo::setSaveStepForTests([](char const* step) {
        std::printf("step %s\n", step);
        std::fflush(stdout);
        if (g_stop == step) raise(SIGSTOP);
    });
    std::string const content(length, letter);
    unsigned long long parted = 0;
    int const error = zuvo::replaceFile(
        path,
        [&content](int fd) {
            size_t const half = content.size() / 2;
            if (int const failed = zuvo::writeAllBytes(fd, content.data(), half)) return failed;
            if (g_stop == "writing") raise(SIGSTOP);
            return zuvo::writeAllBytes(fd, content.data() + half, content.size() - half);
        },
        &parted);
    std::printf("names parted %llu\n", parted);
    std::printf("saved %d\n", error);
    zuvo::SSaveRefusal const refusal = zuvo::lastSaveRefusal();
    if (error == ENOLCK) std::printf("refused for %d %llu\n", static_cast<int>(refusal.reason), refusal.id);
    std::fflush(stdout);
    // No leak check and no tidying as another user or machine.
    if (getenv("SAFEFILE_AS") != nullptr || getenv("SAFEFILE_MACHINE") != nullptr) _exit(0);
}

// A file of that content with a second name beside it, so that saves write
// it in place.
void makeLinkedFile(std::string const& path, std::string const& link, std::string const& content) {
    writeFile(path, content);
    ASSERT_EQ(0, ::link(path.c_str(), link.c_str()));
}

// The old content is longer than the new: a write cut short leaves the new
// bytes over the old ones.
std::string const oldContent(3000, 'o');

// The SHA-256 of the bytes, in hexadecimal digits.
std::string hexDigestOf(std::string const& bytes) {
    std::string const file = scratchFolder() + "/digest";
    writeFile(file, bytes);
    int const fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    std::string digest;
    EXPECT_TRUE(zuvo::digestOfFile(fd, digest));
    close(fd);
    unlink(file.c_str());
    std::string text;
    char pair[3];
    for (unsigned char c : digest) {
        std::snprintf(pair, sizeof pair, "%02x", c);
        text += pair;
    }
    return text;
}

// The content a journal keeps: its bytes before the record at its end.
std::string keptIn(std::string const& journal) {
    std::string const bytes = readFile(journal);
    EXPECT_LE(512u, bytes.size());
    EXPECT_NE(std::string::npos, bytes.find("zuvo save journal 1\n", bytes.size() < 512 ? 0 : bytes.size() - 512));
    return bytes.size() < 512 ? std::string() : bytes.substr(0, bytes.size() - 512);
}

// Each save is killed at one step, then the file is opened: the open is
// told of the journal only where the file holds neither the old content nor
// the new (a journal that guards nothing goes unasked); then the file is
// saved, or the journal put back or dropped.
TEST(InPlaceSave, KilledAtAnyStepItLeavesTheOldContentOrItsCopy) {
    struct SCase {
        char const* stop;
        size_t length; // of the new content
        bool asked;    // the file holds neither content: the open is told
    } const cases[] = {
        {"writing", 100, false},   // the new content not yet whole beside the file
        {"copied", 100, false},    // the journal whole, the file not yet touched
        {"half", 100, true},       // in the middle of the write
        {"written", 100, true},    // written, not yet cut to its length
        {"written", 5000, false},  // a longer content written whole
        {"truncated", 100, false}, // cut, not yet synced
        {"removing", 100, false},  // complete, the journal not yet removed
    };
    for (SCase const& c : cases) {
        for (std::string const then : {"save", "put back", "open as it is"}) {
            SCOPED_TRACE(std::string(c.stop) + " " + std::to_string(c.length) + ", then " + then);
            std::string const folder = makeFolder("killed");
            std::string const path = folder + "/project.slvprj";
            std::string const link = folder + "/link.slvprj";
            makeLinkedFile(path, link, oldContent);
            {
                CChild child("SaveInPlace", saveRequest(path, c.length, 'n', c.stop, "local"));
                ASSERT_TRUE(child.started());
                ASSERT_TRUE(child.waitStopped()) << child.output();
                child.killNow();
            }
            std::string const newContent(c.length, 'n');
            std::string copy;
            ASSERT_EQ(c.asked, zuvo::findUnfinishedSave(link, copy));
            std::string kept = readFile(path);
            if (c.asked) {
                EXPECT_EQ(folder + "/.link.slvprj.bak", copy);
                EXPECT_EQ(oldContent, keptIn(copy));
                // The new bytes over the old ones.
                size_t const written = std::strcmp(c.stop, "half") == 0 ? 50 : 100;
                EXPECT_EQ(std::string(written, 'n') + oldContent.substr(written), kept);
                kept = oldContent;
            } else {
                // The journal guarded nothing: it went.
                bool const wrote = std::strcmp(c.stop, "writing") != 0 && std::strcmp(c.stop, "copied") != 0;
                EXPECT_EQ(wrote ? newContent : oldContent, kept);
            }
            if (then == "save") {
                EXPECT_EQ(0, writeText(path, "next"));
                EXPECT_EQ("next", readFile(link));
            } else if (then == "put back") {
                EXPECT_EQ(c.asked ? 0 : ENOENT, zuvo::restoreUnfinishedSave(path));
                EXPECT_EQ(kept, readFile(link));
            } else {
                EXPECT_EQ(c.asked ? 0 : ENOENT, zuvo::discardUnfinishedSave(path));
            }
            EXPECT_FALSE(zuvo::findUnfinishedSave(path, copy));
            EXPECT_EQ((std::vector<std::string>{"link.slvprj", "project.slvprj"}), listFolder(folder));
            struct stat one, other;
            ASSERT_EQ(0, stat(path.c_str(), &one));
            ASSERT_EQ(0, stat(link.c_str(), &other));
            EXPECT_EQ(one.st_ino, other.st_ino);
        }
    }
}

// The journal of an in-place save: for its user alone, a regular file of one
// link, holding the old content and a record of the file it guards, the
// digests of both contents and the saving user, host and process.
TEST(InPlaceSave, TheJournalRecordsWhatItGuards) {
    std::string const folder = makeFolder("record");
    std::string const path = folder + "/project.slvprj";
    makeLinkedFile(path, folder + "/link.slvprj", oldContent);
    // Whatever the saving process's mask.
    mode_t const mask = umask(0277);
    CChild child("SaveInPlace", saveRequest(path, 100, 'n', "copied", "local"));
    umask(mask);
    ASSERT_TRUE(child.waitStopped()) << child.output();
    std::string const journal = folder + "/.link.slvprj.bak";
    struct stat info, target;
    ASSERT_EQ(0, lstat(journal.c_str(), &info));
    ASSERT_EQ(0, stat(path.c_str(), &target));
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(0600u, info.st_mode & 07777);
    EXPECT_EQ(1u, info.st_nlink);
    EXPECT_EQ(geteuid(), info.st_uid);
    EXPECT_EQ(oldContent, keptIn(journal));
    std::string const record = readFile(journal).substr(oldContent.size());
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    EXPECT_EQ(0u, record.find("zuvo save journal 1\ntarget " + std::to_string(target.st_dev) + " " +
                              std::to_string(target.st_ino) + "\nold 3000 " + hexDigestOf(oldContent) + "\n"))
        << record;
    // The digest of the new content, known before the file is touched.
    EXPECT_NE(std::string::npos, record.find("\nnew " + hexDigestOf(std::string(100, 'n')) + "\n")) << record;
    EXPECT_NE(std::string::npos, record.find("\nby " + std::to_string(geteuid()) + " " + host + " ")) << record;
    EXPECT_NE(std::string::npos, record.find("\nstate saving\n")) << record;
    EXPECT_EQ(oldContent, readFile(path));
    child.killNow();
}

// A save that finds the copy of a save that was cut short keeps it as the
// copy of the old content (the file itself may be mixed) until its own
// write is complete; killed in turn, it leaves that copy for the open.
TEST(InPlaceSave, ASaveAfterAnUnfinishedOneKeepsTheCopyOfTheLastWholeContent) {
    std::string const folder = makeFolder("after-unfinished");
    std::string const path = folder + "/project.slvprj";
    std::string const link = folder + "/link.slvprj";
    makeLinkedFile(path, link, oldContent);
    for (char letter : {'a', 'b'}) {
        CChild child("SaveInPlace", saveRequest(path, 100, letter, "half", "local"));
        ASSERT_TRUE(child.waitStopped()) << child.output();
        child.killNow();
    }
    std::string copy;
    ASSERT_TRUE(zuvo::findUnfinishedSave(path, copy));
    EXPECT_EQ(oldContent, keptIn(copy));
    EXPECT_EQ(std::string(50, 'b') + std::string(2950, 'o'), readFile(path));
    EXPECT_EQ(0, writeText(link, "whole"));
    EXPECT_EQ("whole", readFile(path));
    EXPECT_EQ((std::vector<std::string>{"link.slvprj", "project.slvprj"}), listFolder(folder));
}

// Two in-place saves of one file at once (two colleagues, two windows on a
// file with two names): the second waits for the first's lock until it is
// complete, and the file holds the second's content whole.
TEST(InPlaceSave, TwoAtOnceTakeTurns) {
    std::string const folder = makeFolder("two-at-once");
    std::string const path = folder + "/project.slvprj";
    std::string const link = folder + "/link.slvprj";
    makeLinkedFile(path, link, oldContent);
    CChild first("SaveInPlace", saveRequest(path, 2000, 'f', "half", "local"));
    ASSERT_TRUE(first.waitStopped()) << first.output();
    CChild second("SaveInPlace", saveRequest(link, 1000, 's', "none", "local"));
    ASSERT_TRUE(second.readUntil("step waiting")) << second.output();
    first.signal(SIGCONT);
    EXPECT_EQ(0, first.finish());
    EXPECT_NE(std::string::npos, first.output().find("saved 0")) << first.output();
    EXPECT_EQ(0, second.finish());
    EXPECT_NE(std::string::npos, second.output().find("saved 0")) << second.output();
    EXPECT_EQ(std::string(1000, 's'), readFile(path));
    EXPECT_EQ((std::vector<std::string>{"link.slvprj", "project.slvprj"}), listFolder(folder));
}

std::atomic<bool> g_openWaits{false};

// An open while an in-place save is under way waits for it to end: the
// file is then whole, and no copy is reported.
TEST(InPlaceSave, AnOpenWaitsForASaveUnderWay) {
    std::string const folder = makeFolder("open-waits");
    std::string const path = folder + "/project.slvprj";
    std::string const link = folder + "/link.slvprj";
    makeLinkedFile(path, link, oldContent);
    CChild child("SaveInPlace", saveRequest(path, 100, 'n', "half", "local"));
    ASSERT_TRUE(child.waitStopped()) << child.output();
    g_openWaits = false;
    zuvo::setSaveStepForTests([](char const* step) {
        if (std::strcmp(step, "waiting") == 0) g_openWaits = true;
    });
    bool found = true;
    std::string copy;
    std::thread open([&] { found = zuvo::findUnfinishedSave(path, copy); });
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!g_openWaits && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    bool const waited = g_openWaits;
    child.signal(SIGCONT);
    open.join();
    EXPECT_TRUE(waited);
    zuvo::setSaveStepForTests(nullptr);
    EXPECT_EQ(0, child.finish());
    EXPECT_FALSE(found) << copy;
    EXPECT_EQ(std::string(100, 'n'), readFile(path));
    EXPECT_EQ((std::vector<std::string>{"link.slvprj", "project.slvprj"}), listFolder(folder));
}

// A journal left by an in-place save that was killed in the middle of its
// write (the file holds neither content).
void leaveJournal(std::string const& path, char letter = 'n') {
    CChild child("SaveInPlace", saveRequest(path, 100, letter, "half", "local"));
    ASSERT_TRUE(child.waitStopped()) << child.output();
    child.killNow();
}

// A save by rename (the file has one name) makes the journal that an
// unfinished in-place save left useless, and removes it, unless a save holds
// it; where no lock tells, one of this computer whose process is gone goes.
// A file at the journal's name that is no journal of the user's stays.
TEST(InPlaceSave, ASaveByRenameRemovesTheCopyOfAnUnfinishedOne) {
    std::string const folder = makeFolder("rename-removes");
    std::string const path = folder + "/settings.xml";
    std::string const link = folder + "/link.xml";
    std::string const copy = folder + "/.settings.xml.bak";
    std::vector<std::string> const alone = {"settings.xml"};
    std::vector<std::string> const withCopy = {".settings.xml.bak", "settings.xml"};
    auto unfinished = [&]() {
        writeFile(path, oldContent);
        ASSERT_EQ(0, ::link(path.c_str(), link.c_str()));
        leaveJournal(link);
        ASSERT_EQ(0, ::unlink(link.c_str()));
        ASSERT_EQ(0, ::rename((folder + "/.link.xml.bak").c_str(), copy.c_str()));
        ASSERT_EQ(withCopy, listFolder(folder));
    };

    unfinished();
    EXPECT_EQ(0, writeText(path, "new"));
    EXPECT_EQ(alone, listFolder(folder));

    // Held by a save under way.
    unfinished();
    {
        int const held = open(copy.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_LE(0, held);
        ASSERT_EQ(0, flock(held, LOCK_EX));
        EXPECT_EQ(0, writeText(path, "newer"));
        EXPECT_EQ(withCopy, listFolder(folder));
        close(held);
    }
    EXPECT_EQ(0, writeText(path, "newest"));
    EXPECT_EQ(alone, listFolder(folder));

    // Without locks: the process that made it is gone.
    unfinished();
    {
        CWithoutLocks remote;
        EXPECT_EQ(0, writeText(path, "last"));
        EXPECT_EQ(alone, listFolder(folder));
    }
    EXPECT_EQ("last", readFile(path));

    // Not the user's journal: it stays as it is.
    writeFile(copy, "old");
    EXPECT_EQ(0, writeText(path, "after"));
    EXPECT_EQ(withCopy, listFolder(folder));
    EXPECT_EQ("old", readFile(copy));
}

// The word on a file that names its journal can be set by anyone who may
// write the file. A save by rename of a file whose word names the journal of
// another file (cut short, the other file damaged) leaves that journal, and
// the other file's project can still be put back.
TEST(InPlaceSave, ASaveByRenameLeavesTheJournalOfAnotherFileThatItsWordNames) {
    std::string const folder = makeFolder("named-elsewhere");
    std::string const other = folder + "/other.slvprj";
    std::string const journal = folder + "/.link.slvprj.bak";
    makeLinkedFile(other, folder + "/link.slvprj", oldContent);
    leaveJournal(other);
    std::string const path = folder + "/project.slvprj";
    writeFile(path, "mine");
    if (setxattr(path.c_str(), "user.zuvo.save-journal", journal.data(), journal.size(), 0) != 0)
        GTEST_SKIP() << "no user attributes here";
    EXPECT_EQ(0, writeText(path, "saved"));
    EXPECT_EQ("saved", readFile(path));
    ASSERT_TRUE(exists(journal));
    EXPECT_EQ(oldContent, keptIn(journal));
    EXPECT_EQ(0, zuvo::restoreUnfinishedSave(other));
    EXPECT_EQ(oldContent, readFile(other));
    EXPECT_EQ((std::vector<std::string>{"link.slvprj", "other.slvprj", "project.slvprj"}), listFolder(folder));
}

} // namespace

// ---------------------------------------------------------------- trust

namespace {

using namespace disktest;

std::atomic<int> g_waits{0};

// Counts the saves' and opens' waits for another save while it lives.
class CCountWaits {
public:
    CCountWaits() {
        g_waits = 0;
        zuvo::setSaveStepForTests([](char const* step) {
            if (std::strcmp(step, "waiting") == 0) ++g_waits;
        });
    }
    ~CCountWaits() { zuvo::setSaveStepForTests(nullptr); }
    CCountWaits(CCountWaits const&) = delete;
    CCountWaits& operator=(CCountWaits const&) = delete;
};

// As the user "UID GID", makes KIND at PATH: "file" (a file of its own),
// "link" (a symbolic link to the file TARGET) or "locked" (a file of its
// own that it holds locked while it lives). Tells "planted", then stops
// itself until it is killed.
TEST(Child, DISABLED_Plant) {
    char const* request = getenv("SAFEFILE_PLANT");
    ASSERT_NE(nullptr, request);
    unsigned int uid = 0, gid = 0;
    char kind[16], path[PATH_MAX], target[PATH_MAX];
    ASSERT_EQ(5, std::sscanf(request, "%u %u %15s %4095s %4095s", &uid, &gid, kind, path, target));
    ASSERT_EQ(0, setgroups(0, nullptr));
    ASSERT_EQ(0, setgid(gid));
    ASSERT_EQ(0, setuid(uid));
    int fd = -1;
    if (std::strcmp(kind, "link") == 0) {
        ASSERT_EQ(0, symlink(target, path));
    } else {
        fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_LE(0, fd);
        ASSERT_EQ(0, zuvo::writeAllBytes(fd, "planted", 7));
        if (std::strcmp(kind, "locked") == 0) {
            ASSERT_EQ(0, flock(fd, LOCK_EX));
        }
    }
    std::printf("planted\n");
    std::fflush(stdout);
    raise(SIGSTOP);
    _exit(0);
}

// What lies at a name: its kind, owner, inode and content.
std::string whatIsAt(std::string const& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) return "nothing";
    return std::to_string(info.st_mode) + " " + std::to_string(info.st_uid) + " " + std::to_string(info.st_ino) +
           " " + (S_ISREG(info.st_mode) ? readFile(path) : std::string());
}

} // namespace

// In a shared sticky folder, a file at the journal's name that is not the
// saving user's own journal of the file (another user's file, link or
// locked file; the user's own file of the wrong mode or with a second
// name, or a journal of another file) is never offered, taken over or
// written: saves and opens go on unhindered and without waiting, the open
// tells its name, and a save killed meanwhile keeps its journal under
// another name, which the open offers.
TEST(InPlaceSave, AFileAtTheJournalsNameThatIsNotTheUsersOwnIsIgnored) {
    openScratchToOthers();
    std::vector<std::string> kinds = {"same-user mode", "same-user second link", "same-user other file",
                                      "same-user link"};
    if (geteuid() == 0) {
        for (char const* kind : {"file", "link", "locked"}) kinds.push_back(kind);
    }
    for (std::string const& kind : kinds) {
        SCOPED_TRACE(kind);
        std::string const folder = makeFolder("planted");
        ASSERT_EQ(0, chmod(folder.c_str(), 01777));
        std::string const path = folder + "/project.slvprj";
        std::string const link = folder + "/link.slvprj";
        std::string const planted = folder + "/.link.slvprj.bak";
        makeLinkedFile(path, link, oldContent);
        std::unique_ptr<CChild> planter;
        std::vector<std::string> extra = {planted};
        if (kind.compare(0, 10, "same-user ") != 0) {
            planter.reset(new CChild("Plant", "SAFEFILE_PLANT=65533 65533 " + kind + " " + planted + " " + path));
            ASSERT_TRUE(planter->waitStopped()) << planter->output();
        } else if (kind == "same-user link") {
            ASSERT_EQ(0, symlink(path.c_str(), planted.c_str()));
        } else {
            // A journal of the user's, made by a save that was cut short.
            std::string const other = folder + "/other.slvprj";
            makeLinkedFile(other, folder + "/link2.slvprj", oldContent);
            leaveJournal(other);
            std::string const made = folder + "/.link2.slvprj.bak";
            ASSERT_EQ(0, rename(made.c_str(), planted.c_str()));
            ASSERT_EQ(0, unlink((folder + "/link2.slvprj").c_str()));
            ASSERT_EQ(0, unlink(other.c_str()));
            if (kind == "same-user mode") {
                ASSERT_EQ(0, chmod(planted.c_str(), 0644));
            }
            if (kind == "same-user second link") {
                ASSERT_EQ(0, ::link(planted.c_str(), (folder + "/second").c_str()));
                extra.push_back(folder + "/second");
            }
            // "other file": a journal of a file gone.
        }
        std::vector<std::string> names = {"link.slvprj", "project.slvprj"};
        for (std::string const& each : extra) names.push_back(each.substr(folder.size() + 1));
        std::sort(names.begin(), names.end());
        std::string const before = whatIsAt(planted);
        CCountWaits waits;

        zuvo::SUnfinishedSave found;
        EXPECT_FALSE(zuvo::findUnfinishedSave(path, found));
        EXPECT_EQ(std::vector<std::string>{planted}, found.ignored);
        EXPECT_EQ(ENOENT, zuvo::restoreUnfinishedSave(path));
        EXPECT_EQ(ENOENT, zuvo::discardUnfinishedSave(path));
        EXPECT_EQ(0, writeText(path, "saved"));
        EXPECT_EQ("saved", readFile(link));
        // A write that fails leaves the file as it was.
        EXPECT_EQ(ENOSPC, zuvo::replaceFile(path, [](int fd) {
                      if (int const failed = zuvo::writeAllBytes(fd, "half a thi", 10)) return failed;
                      return ENOSPC;
                  }));
        EXPECT_EQ("saved", readFile(path));
        EXPECT_EQ(0, g_waits.load());
        EXPECT_EQ(before, whatIsAt(planted));
        EXPECT_EQ(names, listFolder(folder));

        // A save cut short keeps its journal under another name.
        leaveJournal(path);
        EXPECT_TRUE(zuvo::findUnfinishedSave(link, found));
        EXPECT_EQ(std::vector<std::string>{planted}, found.ignored);
        EXPECT_EQ(0u, found.copy.find(folder + "/.link.slvprj.")) << found.copy;
        EXPECT_NE(planted, found.copy);
        EXPECT_EQ("saved", keptIn(found.copy));
        EXPECT_EQ(0, zuvo::restoreUnfinishedSave(path, found));
        EXPECT_EQ("saved", readFile(path));
        EXPECT_EQ(before, whatIsAt(planted));
        EXPECT_EQ(names, listFolder(folder));
        EXPECT_EQ(0, g_waits.load());
        if (planter) planter->killNow();
    }
}

// In a sticky folder a colleague's save of the owner's file is cut short:
// the colleague's journal, which the owner cannot remove, is never offered
// to the owner nor put back over the owner's newer work.
TEST(InPlaceSave, AColleaguesLeftJournalNeverComesBackOverNewerWork) {
    if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to save as another user";
    openScratchToOthers();
    std::string const folder = makeFolder("colleague");
    ASSERT_EQ(0, chmod(folder.c_str(), 01777));
    std::string const path = folder + "/project.slvprj";
    std::string const link = folder + "/link.slvprj";
    makeLinkedFile(path, link, oldContent);
    ASSERT_EQ(0, chmod(path.c_str(), 0666));
    {
        CChild colleague("SaveInPlace", saveRequest(path, 100, 'c', "half", "local"),
                         "SAFEFILE_AS=65533 65533");
        ASSERT_TRUE(colleague.waitStopped()) << colleague.output();
        colleague.killNow();
    }
    std::string const left = folder + "/.link.slvprj.bak";
    struct stat info;
    ASSERT_EQ(0, lstat(left.c_str(), &info));
    EXPECT_EQ(65533u, info.st_uid);
    std::string const mixed = readFile(path);
    zuvo::SUnfinishedSave found;
    EXPECT_FALSE(zuvo::findUnfinishedSave(path, found));
    EXPECT_TRUE(found.ignored.empty());
    // Told as the colleague's.
    ASSERT_EQ(1u, found.others.size());
    EXPECT_EQ(left, found.others[0].path);
    EXPECT_EQ(65533u, found.others[0].owner);
    EXPECT_EQ(ENOENT, zuvo::restoreUnfinishedSave(path));
    EXPECT_EQ(mixed, readFile(path));
    // The owner's newer work, saved twice, stays.
    EXPECT_EQ(0, writeText(path, "newer"));
    EXPECT_EQ(0, writeText(link, "newest"));
    EXPECT_FALSE(zuvo::findUnfinishedSave(link, found));
    EXPECT_EQ(ENOENT, zuvo::restoreUnfinishedSave(path));
    EXPECT_EQ("newest", readFile(path));
    EXPECT_TRUE(exists(left));
}

// "Put it back" while another in-place save of the file is under way: the
// restore waits for the file's lock, finds that the file was saved
// meanwhile and writes nothing; the other save's content stays whole.
TEST(InPlaceSave, ARestoreRacingASaveEndsWhenTheFileWasSavedMeanwhile) {
    std::string const folder = makeFolder("racing");
    std::string const path = folder + "/project.slvprj";
    std::string const link = folder + "/link.slvprj";
    makeLinkedFile(path, link, oldContent);
    leaveJournal(path);
    zuvo::SUnfinishedSave found;
    ASSERT_TRUE(zuvo::findUnfinishedSave(path, found));
    // The other save holds the file, its journal whole, the file not yet
    // written.
    CChild other("SaveInPlace", saveRequest(link, 200, 's', "copied", "local"));
    ASSERT_TRUE(other.waitStopped()) << other.output();
    g_waits = 0;
    zuvo::setSaveStepForTests([](char const* step) {
        if (std::strcmp(step, "waiting") == 0) ++g_waits;
    });
    int restored = -1;
    std::thread restore([&] { restored = zuvo::restoreUnfinishedSave(path, found); });
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (g_waits == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_LT(0, g_waits.load());
    other.signal(SIGCONT);
    restore.join();
    zuvo::setSaveStepForTests(nullptr);
    EXPECT_EQ(0, other.finish());
    EXPECT_NE(std::string::npos, other.output().find("saved 0")) << other.output();
    EXPECT_EQ(ESTALE, restored);
    EXPECT_EQ(std::string(200, 's'), readFile(path));
    EXPECT_FALSE(zuvo::findUnfinishedSave(path, found));
    EXPECT_EQ((std::vector<std::string>{"link.slvprj", "project.slvprj"}), listFolder(folder));
}

// As "ACTION PATH" asks, with SAFEFILE_AS as SaveInPlace takes it: "find"
// tells "found F COPY, ignored N", "restore" (the journal found) tells
// "restored ERRNO".
TEST(Child, DISABLED_Journal) {
    char const* request = getenv("SAFEFILE_JOURNAL");
    ASSERT_NE(nullptr, request);
    char action[16], path[PATH_MAX];
    ASSERT_EQ(2, std::sscanf(request, "%15s %4095s", action, path));
    becomeRequestedUser();
    zuvo::SUnfinishedSave found;
    bool const offered = zuvo::findUnfinishedSave(path, found);
    if (std::strcmp(action, "find") == 0) {
        std::printf("found %d %s, ignored %zu\n", offered ? 1 : 0, found.copy.empty() ? "-" : found.copy.c_str(),
                    found.ignored.size());
    } else {
        std::printf("restored %d\n", offered ? zuvo::restoreUnfinishedSave(path, found) : ENOENT);
    }
    std::fflush(stdout);
    if (getenv("SAFEFILE_AS") != nullptr) _exit(0);
}

namespace {

// The answer of the Journal scenario, as the user (empty: this one).
std::string journalAs(std::string const& user, std::string const& action, std::string const& path) {
    CChild child("Journal", "SAFEFILE_JOURNAL=" + action + " " + path,
                 user.empty() ? std::string() : "SAFEFILE_AS=" + user);
    if (!child.started() || child.finish() != 0) return "failed: " + child.output();
    std::string const& output = child.output();
    size_t const at = output.find(action == "find" ? "found " : "restored ");
    return at == std::string::npos ? output : output.substr(at, output.find('\n', at) - at);
}

} // namespace

// A journal that its user cannot remove after putting it back (the folder
// closed to the user meanwhile) is marked finished: when the file moves on,
// it never comes back over the newer content, and once it can go, it goes.
TEST(InPlaceSave, AJournalThatCannotGoNeverComesBackOverNewerContent) {
    openScratchToOthers();
    std::string const user = geteuid() == 0 ? "65533 65533" : "";
    std::string const folder = makeFolder("cannot-go");
    ASSERT_EQ(0, chmod(folder.c_str(), 0777));
    std::string const path = folder + "/project.slvprj";
    std::string const link = folder + "/link.slvprj";
    makeLinkedFile(path, link, oldContent);
    ASSERT_EQ(0, chmod(path.c_str(), 0666));
    {
        CChild save("SaveInPlace", saveRequest(path, 100, 'n', "half", "local"),
                    user.empty() ? "" : "SAFEFILE_AS=" + user);
        ASSERT_TRUE(save.waitStopped()) << save.output();
        save.killNow();
    }
    std::string const journal = folder + "/.link.slvprj.bak";
    EXPECT_EQ("found 1 " + journal + ", ignored 0", journalAs(user, "find", path));
    ASSERT_EQ(0, chmod(folder.c_str(), 0555));
    EXPECT_EQ("restored 0", journalAs(user, "restore", path));
    EXPECT_EQ(oldContent, readFile(path));
    ASSERT_TRUE(exists(journal));
    EXPECT_NE(std::string::npos, readFile(journal).find("\nstate finished\n"));
    // The file moves on, written in place by another program.
    writeFile(path, "newer");
    EXPECT_EQ("found 0 -, ignored 0", journalAs(user, "find", path));
    EXPECT_EQ("restored 2", journalAs(user, "restore", path));
    EXPECT_EQ("newer", readFile(link));
    ASSERT_EQ(0, chmod(folder.c_str(), 0777));
    EXPECT_EQ("found 0 -, ignored 0", journalAs(user, "find", path));
    EXPECT_EQ((std::vector<std::string>{"link.slvprj", "project.slvprj"}), listFolder(folder));
}

// A file with names in two folders: the journal a save under one name left
// is found, put back and taken over under the other.
TEST(InPlaceSave, AJournalIsFoundUnderTheFilesNameInAnotherFolder) {
    std::string const folder = makeFolder("two-folders");
    std::string const one = folder + "/one";
    std::string const other = folder + "/other";
    ASSERT_EQ(0, mkdir(one.c_str(), 0755));
    ASSERT_EQ(0, mkdir(other.c_str(), 0755));
    std::string const path = one + "/project.slvprj";
    std::string const link = other + "/project.slvprj";
    makeLinkedFile(path, link, oldContent);
    if (setxattr(path.c_str(), "user.zuvo.probe", "1", 1, 0) != 0) GTEST_SKIP() << "no user attributes here";
    ASSERT_EQ(0, removexattr(path.c_str(), "user.zuvo.probe"));
    leaveJournal(path);
    std::string const journal = one + "/.project.slvprj.bak";
    zuvo::SUnfinishedSave found;
    ASSERT_TRUE(zuvo::findUnfinishedSave(link, found));
    EXPECT_EQ(journal, found.copy);
    EXPECT_EQ(0, zuvo::restoreUnfinishedSave(link, found));
    EXPECT_EQ(oldContent, readFile(link));
    EXPECT_EQ(std::vector<std::string>{"project.slvprj"}, listFolder(one));

    // Cut short again, then saved whole under the other name: the journal
    // (which held the last whole content) goes with that save.
    leaveJournal(path, 'a');
    leaveJournal(link, 'b');
    ASSERT_TRUE(zuvo::findUnfinishedSave(link, found));
    EXPECT_EQ(journal, found.copy);
    EXPECT_EQ(oldContent, keptIn(journal));
    EXPECT_EQ(0, writeText(link, "whole"));
    EXPECT_EQ("whole", readFile(path));
    EXPECT_EQ(std::vector<std::string>{"project.slvprj"}, listFolder(one));
    EXPECT_EQ(std::vector<std::string>{"project.slvprj"}, listFolder(other));
    EXPECT_FALSE(zuvo::findUnfinishedSave(path, found));
    EXPECT_TRUE(found.ignored.empty());
}

// A save is done only where the file holds what it wrote, as read back, and
// its name still leads to it. One whose file a save elsewhere replaced by a
// new file meanwhile (where it takes no lock) tells ESTALE and drops its
// journal, which guards a file of no name; one whose file a writer that
// takes no lock wrote meanwhile tells ESTALE, keeps its journal for the open
// and tells no content whole on the file.
TEST(InPlaceSave, ASaveTellsNoSuccessForAFileThatDoesNotHoldWhatItWrote) {
    for (std::string const meanwhile : {"replaced", "written"}) {
        SCOPED_TRACE(meanwhile);
        std::string const folder = makeFolder("read-back");
        std::string const path = folder + "/project.slvprj";
        std::string const link = folder + "/link.slvprj";
        makeLinkedFile(path, link, oldContent);
        char const* const stop = meanwhile == "replaced" ? "half" : "truncated";
        CChild child("SaveInPlace", saveRequest(path, 100, 'n', stop, "local"));
        ASSERT_TRUE(child.waitStopped()) << child.output();
        std::string const other(200, 'x');
        if (meanwhile == "replaced") {
            writeFile(folder + "/new", other);
            ASSERT_EQ(0, ::rename((folder + "/new").c_str(), path.c_str()));
        } else {
            writeFile(path, other);
        }
        child.signal(SIGCONT);
        EXPECT_EQ(0, child.finish());
        EXPECT_EQ("saved " + std::to_string(ESTALE), lineOf(child.output(), "saved ")) << child.output();
        EXPECT_EQ(other, readFile(path));
        char value[128];
        EXPECT_GT(0, getxattr(path.c_str(), "user.zuvo.saved", value, sizeof value));
        zuvo::SUnfinishedSave found;
        EXPECT_FALSE(zuvo::findUnfinishedSave(path, found, &holdsOneLetter));
        if (meanwhile == "replaced") {
            // The save's file, under its other name, holds its content whole.
            EXPECT_EQ(std::string(100, 'n'), readFile(link));
            EXPECT_TRUE(found.retired.empty());
        } else {
            EXPECT_EQ(std::vector<std::string>{folder + "/.link.slvprj.bak"}, found.retired);
        }
        EXPECT_EQ((std::vector<std::string>{"link.slvprj", "project.slvprj"}), listFolder(folder));
    }
}

// An in-place save that ends after its journal got its name, before the
// journal's temporary name went: the journal is still the user's own. The
// open neither calls it another's nor leaves it: the file holds the content
// before that save, so journal and temporary name go without a word.
TEST(InPlaceSave, AJournalWhoseTemporaryNameWasLeftIsStillTheUsersOwn) {
    std::string const folder = makeFolder("linked");
    std::string const path = folder + "/project.slvprj";
    std::string const link = folder + "/link.slvprj";
    makeLinkedFile(path, link, oldContent);
    {
        CChild child("SaveInPlace", saveRequest(path, 100, 'n', "linked", "local"));
        ASSERT_TRUE(child.waitStopped()) << child.output();
        child.killNow();
    }
    ASSERT_EQ(4u, listFolder(folder).size());
    zuvo::SUnfinishedSave found;
    EXPECT_FALSE(zuvo::findUnfinishedSave(path, found, &holdsOneLetter));
    EXPECT_TRUE(found.ignored.empty());
    EXPECT_TRUE(found.retired.empty());
    EXPECT_EQ(oldContent, readFile(path));
    EXPECT_EQ((std::vector<std::string>{"link.slvprj", "project.slvprj"}), listFolder(folder));
}
