// The one safe-file path: a new file beside the target, synced and renamed
// over it; failures leave the target and nothing else behind.
#include <fcntl.h>
#include <grp.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "zuvo/io/SafeFile.h"
#include "zuvo/values/XmlValueStore.h"
#include "support/build_paths.h"
#include "zuvo/wx/disk/lockfs_mount.h"
#include "zuvo/wx/disk/support.h"
#include "support/file_size_limit.h"

using testsupport::CFileSizeLimit;

namespace {

using namespace disktest;

TEST(SafeFile, ReplacesTheFileAndKeepsItsPermissions) {
    std::string const folder = makeFolder("replace");
    std::string const path = folder + "/settings.xml";
    EXPECT_EQ(0, writeText(path, "first"));
    EXPECT_EQ("first", readFile(path));
    chmod(path.c_str(), 0640);
    EXPECT_EQ(0, writeText(path, "second"));
    EXPECT_EQ("second", readFile(path));
    struct stat info;
    ASSERT_EQ(0, stat(path.c_str(), &info));
    EXPECT_EQ(0640u, info.st_mode & 07777);
    EXPECT_EQ(std::vector<std::string>{"settings.xml"}, listFolder(folder));
    // A new file gets what the umask leaves.
    mode_t const mask = umask(027);
    int const saved = writeText(folder + "/new.xml", "new");
    umask(mask);
    EXPECT_EQ(0, saved);
    ASSERT_EQ(0, stat((folder + "/new.xml").c_str(), &info));
    EXPECT_EQ(0640u, info.st_mode & 07777);
}

// Another user watching the folder opens every new file the moment it
// appears; over many saves of a file only its owner may read, none of the
// new files lets that user in.
TEST(SafeFile, OthersNeverReadTheNewContentOfAPrivateFile) {
    if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to watch as another user";
    openScratchToOthers();
    std::string const folder = makeFolder("private");
    std::string const path = folder + "/secret.xml";
    ASSERT_EQ(0, writeText(path, "old"));
    ASSERT_EQ(0, chmod(path.c_str(), 0600));
    CChild watcher("WatchAsNobody", "SAFEFILE_WATCH=" + folder);
    ASSERT_TRUE(watcher.started());
    ASSERT_TRUE(watcher.readUntil("watching\n")) << watcher.output();
    std::string const secret(4096, 's');
    for (int i = 0; i < 500; ++i) ASSERT_EQ(0, writeText(path, secret));
    writeFile(folder + "/stop", "");
    EXPECT_EQ(0, watcher.finish()) << watcher.output();
    int opened = -1;
    long long bytes = -1;
    size_t const report = watcher.output().find("opened ");
    ASSERT_NE(std::string::npos, report) << watcher.output();
    ASSERT_EQ(2, std::sscanf(watcher.output().c_str() + report, "opened %d, read %lld", &opened, &bytes));
    EXPECT_EQ(0, opened);
    EXPECT_EQ(0, bytes);
    struct stat info;
    ASSERT_EQ(0, stat(path.c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 07777);
}

// As user nobody: opens each file made in the folder at once and, when told
// to stop, reads what the descriptors it got hold.
TEST(Child, DISABLED_WatchAsNobody) {
    char const* folder = getenv("SAFEFILE_WATCH");
    ASSERT_NE(nullptr, folder);
    ASSERT_EQ(0, setgroups(0, nullptr));
    ASSERT_EQ(0, setgid(65534));
    ASSERT_EQ(0, setuid(65534));
    int const events = inotify_init1(IN_CLOEXEC);
    ASSERT_LE(0, events);
    ASSERT_LE(0, inotify_add_watch(events, folder, IN_CREATE));
    std::printf("watching\n");
    std::fflush(stdout);
    std::vector<int> opened;
    int openCount = 0;
    bool stop = false;
    while (!stop) {
        alignas(inotify_event) char buffer[16384];
        ssize_t const got = read(events, buffer, sizeof buffer);
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            inotify_event const* event = reinterpret_cast<inotify_event const*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            std::string const name = event->len > 0 ? event->name : "";
            if (name == "stop") stop = true;
            if (name.empty() || stop) continue;
            int const fd = open((std::string(folder) + "/" + name).c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) continue;
            ++openCount;
            if (opened.size() < 100) {
                opened.push_back(fd);
            } else {
                close(fd);
            }
        }
    }
    long long bytes = 0;
    for (int fd : opened) {
        char chunk[4096];
        ssize_t got;
        while ((got = read(fd, chunk, sizeof chunk)) > 0) bytes += got;
        close(fd);
    }
    std::printf("opened %d, read %lld bytes\n", openCount, bytes);
    std::fflush(stdout);
    // No leak check and no tidying as another user.
    _exit(0);
}

// A process that opens the file while a save of it is being written (one
// that started after the save's last write) leaves the save alone.
TEST(SafeFile, ASaveGoesOnWhileAnotherProcessOpensTheFile) {
    std::string const folder = makeFolder("beside");
    std::string const path = folder + "/settings.xml";
    writeFile(path, "<value-store a=\"old\" />\n");
    std::string const content = "<value-store a=\"new\" />\n<!--" + std::string(1 << 20, 'x') + "-->\n";
    size_t const half = content.size() / 2;
    int status = -1;
    std::string output;
    int const error = zuvo::replaceFile(path, [&](int fd) {
        if (int const failed = zuvo::writeAllBytes(fd, content.data(), half)) return failed;
        // Its last write an hour ago: the other process starts well after it.
        struct timespec times[2];
        clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= 3600;
        times[1] = times[0];
        futimens(fd, times);
        CChild opener("OpenSettings", "SAFEFILE_OPEN=" + path);
        status = opener.finish();
        output = opener.output();
        return zuvo::writeAllBytes(fd, content.data() + half, content.size() - half);
    });
    EXPECT_EQ(0, error) << std::strerror(error);
    EXPECT_TRUE(readFile(path) == content) << readFile(path).substr(0, 40);
    EXPECT_EQ(0, status) << output;
    EXPECT_NE(std::string::npos, output.find("a=old")) << output;
    EXPECT_EQ(std::vector<std::string>{"settings.xml"}, listFolder(folder));
}

// Opens the settings file as the program does and tells its value.
TEST(Child, DISABLED_OpenSettings) {
    char const* path = getenv("SAFEFILE_OPEN");
    ASSERT_NE(nullptr, path);
    zuvo::P<zuvo::CXmlValueStore> store = zuvo::newObj<zuvo::CXmlValueStore>(zuvo::CURI(*fileURI(path)), 1);
    std::printf("a=%s\n", utf8(store->loadString(zuvo::String("a"), zuvo::String(""), nullptr)).c_str());
    std::fflush(stdout);
}

TEST(SafeFile, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    std::string const folder = makeFolder("failing");
    std::string const path = folder + "/project.slvprj";
    std::string const old(3000, 'o');
    ASSERT_EQ(0, writeText(path, old));
    std::string const longer(10000, 'n');
    int error = 0;
    {
        CFileSizeLimit limit(4096);
        error = writeText(path, longer);
    }
    EXPECT_EQ(EFBIG, error);
    EXPECT_EQ(old, readFile(path));
    EXPECT_EQ(std::vector<std::string>{"project.slvprj"}, listFolder(folder));
    // A writer's own failure is given back as it is.
    EXPECT_EQ(ENOSPC, zuvo::replaceFile(path, [](int) { return ENOSPC; }));
    EXPECT_EQ(old, readFile(path));
    EXPECT_EQ(std::vector<std::string>{"project.slvprj"}, listFolder(folder));
}

TEST(SafeFile, AFileWithoutWritePermissionIsNotReplaced) {
    std::string const folder = makeFolder("readonly");
    std::string const path = folder + "/formats.xml";
    ASSERT_EQ(0, writeText(path, "mine"));
    chmod(path.c_str(), 0444);
    // Also for the superuser: the user made it read-only.
    EXPECT_EQ(EACCES, writeText(path, "theirs"));
    EXPECT_EQ("mine", readFile(path));
    EXPECT_EQ(std::vector<std::string>{"formats.xml"}, listFolder(folder));
    // Through a link the file it leads to counts.
    std::string const link = folder + "/link.xml";
    ASSERT_EQ(0, symlink(path.c_str(), link.c_str()));
    EXPECT_EQ(EACCES, writeText(link, "theirs"));
    EXPECT_EQ("mine", readFile(path));
    chmod(path.c_str(), 0644);
    EXPECT_EQ(0, writeText(link, "theirs"));
    EXPECT_EQ("theirs", readFile(path));
    struct stat info;
    ASSERT_EQ(0, lstat(link.c_str(), &info));
    EXPECT_TRUE(S_ISLNK(info.st_mode));
}

TEST(SafeFile, TemporariesOfInterruptedSavesGoWhenTheFileIsSavedOrOpened) {
    std::string const folder = makeFolder("stale");
    std::string const path = folder + "/a.slvprj";
    std::vector<std::string> const stale = {".a.slvprj.0123abcd.tmp", ".a.slvprj.ffffffff.tmp"};
    // Not stale: written after this process started, another file's, or not
    // made by a save.
    std::vector<std::string> const kept = {".a.slvprj.00000001.tmp", ".b.slvprj.0123abcd.tmp",
                                           ".a.slvprj.0123ABCD.tmp", ".a.slvprj.tmp", "a.slvprj.0123abcd.tmp",
                                           ".a.slvprj.0123abcd.tmp.keep"};
    auto plant = [&] {
        for (std::string const& name : stale) {
            writeFile(folder + "/" + name, "half a project");
            age(folder + "/" + name, 3600);
        }
        for (size_t i = 0; i < kept.size(); ++i) {
            writeFile(folder + "/" + kept[i], "other");
            if (i > 0) age(folder + "/" + kept[i], 3600);
        }
    };
    std::vector<std::string> expected = kept;
    expected.push_back("a.slvprj");
    std::sort(expected.begin(), expected.end());

    plant();
    ASSERT_EQ(0, writeText(path, "saved"));
    EXPECT_EQ(expected, listFolder(folder));

    plant();
    zuvo::removeStaleTemporaries(path);
    EXPECT_EQ(expected, listFolder(folder));
    EXPECT_EQ("saved", readFile(path));

    // Saves look for them once per file and process, not every time.
    plant();
    ASSERT_EQ(0, writeText(path, "again"));
    EXPECT_TRUE(exists(folder + "/" + stale[0]));
    zuvo::removeStaleTemporaries(path);
    EXPECT_EQ(expected, listFolder(folder));
}

// ---------------------------------------------------------------- locks

// The lock call in force while it lives.
class CLockSeam {
public:
    explicit CLockSeam(zuvo::FileLockCall call) { zuvo::setFileLockForTests(call); }
    ~CLockSeam() { zuvo::setFileLockForTests(nullptr); }
    CLockSeam(CLockSeam const&) = delete;
    CLockSeam& operator=(CLockSeam const&) = delete;
};

// A file system whose lock service fails with this error.
int g_lockError = 0;
int g_lockCalls = 0;

int failingLock(int, int) {
    ++g_lockCalls;
    errno = g_lockError;
    return -1;
}

// On a file system that cannot lock (NFS without its lock manager, one
// without lock support) saves go on without the lock. A tidy cannot tell a
// live save's temporary from a stale one there: it removes only those older
// than any save takes, so a save of another instance, started before this
// process, keeps its temporary.
TEST(SafeFile, SavesAndTidiesWhereTheFileSystemCannotLock) {
    for (int const error : {ENOLCK, EOPNOTSUPP, EIO}) {
        SCOPED_TRACE(std::strerror(error));
        // A folder per case: saves tidy a file's folder once per process.
        std::string const folder = makeFolder("nolocks" + std::to_string(error));
        std::string const path = folder + "/settings.xml";
        writeFile(path, "old");
        chmod(path.c_str(), 0640);
        std::string const stale = folder + "/.settings.xml.0badf00d.tmp";
        std::string const older = folder + "/.settings.xml.0000cafe.tmp";
        std::string const live = folder + "/.settings.xml.0000beef.tmp";
        auto plant = [&] {
            writeFile(stale, "half a save, two days old");
            age(stale, 2 * 24 * 3600);
            writeFile(older, "another instance's save, begun an hour ago");
            age(older, 3600);
            writeFile(live, "a save beside this one");
        };
        std::vector<std::string> const left = {".settings.xml.0000beef.tmp", ".settings.xml.0000cafe.tmp",
                                               "settings.xml"};
        plant();
        CLockSeam seam(&failingLock);
        g_lockError = error;
        g_lockCalls = 0;
        EXPECT_EQ(0, writeText(path, "new"));
        EXPECT_EQ("new", readFile(path));
        struct stat info;
        ASSERT_EQ(0, stat(path.c_str(), &info));
        EXPECT_EQ(0640u, info.st_mode & 07777);
        EXPECT_EQ(left, listFolder(folder));
        // An opening tidies again, alike.
        plant();
        zuvo::removeStaleTemporaries(path);
        EXPECT_EQ(left, listFolder(folder));
        // The lock was asked for: the seam stands where flock does.
        EXPECT_LE(3, g_lockCalls);
    }
}

// The lock call in force while it lives, and a file system of another machine
// or in user space under it, whose lock service may answer late.
class CRemoteFileSystem {
public:
    CRemoteFileSystem() : m_locks(&slowLock) { zuvo::setLocalFileSystemForTests([](int) { return false; }); }
    ~CRemoteFileSystem() { zuvo::setLocalFileSystemForTests(nullptr); }
    CRemoteFileSystem(CRemoteFileSystem const&) = delete;
    CRemoteFileSystem& operator=(CRemoteFileSystem const&) = delete;

    static int slowLock(int fd, int operation) {
        ++g_lockCalls;
        std::this_thread::sleep_for(std::chrono::seconds(10));
        return flock(fd, operation);
    }

private:
    CLockSeam m_locks;
};

// There a save never asks for a lock, and a tidy keeps to the long age rule.
TEST(SafeFile, ASaveNeverWaitsOnAnotherMachinesLockService) {
    std::string const folder = makeFolder("remote");
    std::string const path = folder + "/project.slvprj";
    std::string const stale = folder + "/.project.slvprj.0badf00d.tmp";
    std::string const older = folder + "/.project.slvprj.0000cafe.tmp";
    writeFile(stale, "two days old");
    age(stale, 2 * 24 * 3600);
    writeFile(older, "an hour old");
    age(older, 3600);
    CRemoteFileSystem remote;
    g_lockCalls = 0;
    for (char const* text : {"first", "second"}) {
        EXPECT_EQ(0, writeText(path, text));
        EXPECT_EQ(text, readFile(path));
    }
    zuvo::removeStaleTemporaries(path);
    EXPECT_EQ(0, g_lockCalls);
    EXPECT_EQ((std::vector<std::string>{".project.slvprj.0000cafe.tmp", "project.slvprj"}), listFolder(folder));
}

// Without a lock only its age keeps a save's file from a tidy: it is made as
// new as can be right before the rename, however long the save took.
TEST(SafeFile, AnUnlockedSaveRenamesAFreshFile) {
    std::string const folder = makeFolder("unlockedage");
    std::string const path = folder + "/project.slvprj";
    CLockSeam seam(&failingLock);
    g_lockError = ENOLCK;
    struct timespec before;
    clock_gettime(CLOCK_REALTIME, &before);
    int const error = zuvo::replaceFile(path, [](int fd) {
        if (int const failed = zuvo::writeAllBytes(fd, "slow", 4)) return failed;
        // Its last write an hour ago, as in a save that took that long.
        struct timespec times[2];
        clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= 3600;
        times[1] = times[0];
        return futimens(fd, times) == 0 ? 0 : errno;
    });
    ASSERT_EQ(0, error) << std::strerror(error);
    struct stat info;
    ASSERT_EQ(0, stat(path.c_str(), &info));
    EXPECT_GE(info.st_mtim.tv_sec, before.tv_sec);
    EXPECT_EQ("slow", readFile(path));
}

// Another open file of the new temporary holds its lock, as a tidy that took
// it for a stale one does, until the save is over (or two minutes passed).
struct SHolder {
    std::mutex mutex;
    std::condition_variable changed;
    bool saved = false;
    bool gaveUp = false;
    int calls = 0;
    std::thread releaser;
};
SHolder* g_holder = nullptr;

int lockHeldOnce(int fd, int operation) {
    if (g_holder->calls++ == 0) {
        char own[64];
        std::snprintf(own, sizeof own, "/proc/self/fd/%d", fd);
        int const other = open(own, O_RDONLY | O_CLOEXEC);
        if (other >= 0 && flock(other, LOCK_EX | LOCK_NB) == 0) {
            g_holder->releaser = std::thread([other] {
                std::unique_lock<std::mutex> lock(g_holder->mutex);
                if (!g_holder->changed.wait_for(lock, std::chrono::minutes(2), [] { return g_holder->saved; })) {
                    g_holder->gaveUp = true;
                }
                close(other);
            });
        } else if (other >= 0) {
            close(other);
        }
    }
    return flock(fd, operation);
}

// The lock of the new file is taken without waiting: a held one makes the
// save take another name at once.
TEST(SafeFile, AHeldLockOnTheNewFileDoesNotHoldTheSaveUp) {
    std::string const folder = makeFolder("heldlock");
    std::string const path = folder + "/settings.xml";
    SHolder holder;
    g_holder = &holder;
    int error = -1;
    {
        CLockSeam seam(&lockHeldOnce);
        error = writeText(path, "saved");
    }
    {
        std::lock_guard<std::mutex> lock(holder.mutex);
        holder.saved = true;
    }
    holder.changed.notify_all();
    if (holder.releaser.joinable()) holder.releaser.join();
    g_holder = nullptr;
    EXPECT_EQ(0, error) << std::strerror(error);
    EXPECT_FALSE(holder.gaveUp);
    EXPECT_EQ(2, holder.calls);
    EXPECT_EQ("saved", readFile(path));
    EXPECT_EQ(std::vector<std::string>{"settings.xml"}, listFolder(folder));
}

#ifdef ZUVO_LOCKFS
// On a real user-space file system whose lock service answers in ten
// seconds, or with ENOLCK: no save asks it, and the temporary of another
// instance's save, begun before this process, stays through saves and
// openings.
TEST(SafeFile, OnAUserSpaceFileSystemNoLockIsAskedForAndNoLiveSaveRemoved) {
    for (char const* mode : {"slow", "nolck"}) {
        SCOPED_TRACE(mode);
        std::string const folder = makeFolder(std::string("fuse-") + mode);
        CLockFs fs(folder, mode);
        if (!fs.mounted()) GTEST_SKIP() << "no file system in user space can be mounted here";
        std::string const path = fs.mountPoint() + "/project.slvprj";
        std::string const other = fs.mountPoint() + "/.project.slvprj.0000cafe.tmp";
        writeFile(other, "another instance's save, begun an hour ago");
        age(other, 3600);
        for (char const* text : {"first", "second", "third"}) {
            ASSERT_EQ(0, writeText(path, text));
            EXPECT_EQ(text, readFile(path));
        }
        zuvo::removeStaleTemporaries(path);
        EXPECT_EQ("", fs.locks());
        EXPECT_EQ((std::vector<std::string>{".project.slvprj.0000cafe.tmp", "project.slvprj"}),
                  listFolder(fs.mountPoint()));
    }
}
#endif

// ---------------------------------------------------------------- in place

// A file with another name (a hard link) is written in place: every name
// shows the new content, the file stays the same one, and no copy is left.
// A write that fails there puts the old content back.
TEST(SafeFile, AFileWithAnotherNameIsWrittenInPlace) {
    std::string const folder = makeFolder("links");
    std::string const path = folder + "/project.slvprj";
    std::string const link = folder + "/copy.slvprj";
    ASSERT_EQ(0, writeText(path, "the first version, longer than the next"));
    ASSERT_EQ(0, chmod(path.c_str(), 0640));
    ASSERT_EQ(0, ::link(path.c_str(), link.c_str()));
    struct stat before, after;
    ASSERT_EQ(0, stat(path.c_str(), &before));
    ASSERT_EQ(0, writeText(path, "second"));
    ASSERT_EQ(0, stat(path.c_str(), &after));
    EXPECT_EQ("second", readFile(path));
    EXPECT_EQ("second", readFile(link));
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(2u, after.st_nlink);
    EXPECT_EQ(0640u, after.st_mode & 07777);
    EXPECT_EQ((std::vector<std::string>{"copy.slvprj", "project.slvprj"}), listFolder(folder));

    int const error = zuvo::replaceFile(path, [](int fd) {
        if (int const failed = zuvo::writeAllBytes(fd, "half a thi", 10)) return failed;
        return ENOSPC;
    });
    EXPECT_EQ(ENOSPC, error);
    EXPECT_EQ("second", readFile(link));
    EXPECT_EQ((std::vector<std::string>{"copy.slvprj", "project.slvprj"}), listFolder(folder));

    // A folder the user may not write: no copy can be made, the file stays.
    if (geteuid() != 0) {
        ASSERT_EQ(0, chmod(folder.c_str(), 0555));
        EXPECT_EQ(EACCES, writeText(path, "third"));
        ASSERT_EQ(0, chmod(folder.c_str(), 0755));
        EXPECT_EQ("second", readFile(link));
    }
}

// ---------------------------------------------------------------- shared files

// The value of the extended attribute; "(none)" without it.
std::string attributeOf(std::string const& path, char const* name) {
    char value[4096];
    ssize_t const size = lgetxattr(path.c_str(), name, value, sizeof value);
    return size < 0 ? std::string("(none)") : std::string(value, static_cast<size_t>(size));
}

bool setAttribute(std::string const& path, char const* name, std::string const& value) {
    return lsetxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

// The ACL of the file and the user's extended attributes stay with it
// through a save; the permissions and the ACL's mask agree.
TEST(SafeFile, ASaveKeepsTheAclAndTheUsersAttributes) {
    std::string const folder = makeFolder("attributes");
    std::string const path = folder + "/project.slvprj";
    ASSERT_EQ(0, writeText(path, "first"));
    chmod(path.c_str(), 0660);
    std::string const acl = aclOf({{AclUserObj, 6, AclNoId},
                                   {AclUser, 6, 65532},
                                   {AclUser, 4, 65533},
                                   {AclGroupObj, 4, AclNoId},
                                   {AclMask, 6, AclNoId},
                                   {AclOther, 0, AclNoId}});
    if (!setAttribute(path, "user.zuvo.note", "kept") || !setAttribute(path, "system.posix_acl_access", acl)) {
        GTEST_SKIP() << "no extended attributes or ACLs here: " << std::strerror(errno);
    }
    ASSERT_EQ(acl, attributeOf(path, "system.posix_acl_access"));
    ASSERT_EQ(0, writeText(path, "second"));
    EXPECT_EQ("second", readFile(path));
    EXPECT_EQ(acl, attributeOf(path, "system.posix_acl_access"));
    EXPECT_EQ("kept", attributeOf(path, "user.zuvo.note"));
    struct stat info;
    ASSERT_EQ(0, stat(path.c_str(), &info));
    EXPECT_EQ(0660u, info.st_mode & 07777);
    EXPECT_EQ(std::vector<std::string>{"project.slvprj"}, listFolder(folder));
    // A new file takes nothing from elsewhere.
    ASSERT_EQ(0, writeText(folder + "/new.slvprj", "new"));
    EXPECT_EQ("(none)", attributeOf(folder + "/new.slvprj", "user.zuvo.note"));
}

// The superuser's save keeps the file's owner and group.
TEST(SafeFile, TheSuperusersSaveKeepsOwnerAndGroup) {
    if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to give files away";
    std::string const folder = makeFolder("owner");
    std::string const path = folder + "/settings.xml";
    ASSERT_EQ(0, writeText(path, "theirs"));
    ASSERT_EQ(0, chown(path.c_str(), 65534, 4242));
    ASSERT_EQ(0, chmod(path.c_str(), 0640));
    ASSERT_EQ(0, writeText(path, "saved by the superuser"));
    struct stat info;
    ASSERT_EQ(0, stat(path.c_str(), &info));
    EXPECT_EQ(65534u, info.st_uid);
    EXPECT_EQ(4242u, info.st_gid);
    EXPECT_EQ(0640u, info.st_mode & 07777);
}

// Saves the file as another user: "UID GID GROUPS PATH TEXT", the
// supplementary groups separated by commas ("-" for none). Tells the result.
TEST(Child, DISABLED_SaveAs) {
    char const* request = getenv("SAFEFILE_SAVE");
    ASSERT_NE(nullptr, request);
    unsigned int uid = 0, gid = 0;
    char groupList[256], path[PATH_MAX], text[256];
    ASSERT_EQ(5, std::sscanf(request, "%u %u %255s %4095s %255s", &uid, &gid, groupList, path, text));
    std::vector<gid_t> groups;
    for (char* item = std::strtok(groupList, ","); item; item = std::strtok(nullptr, ",")) {
        if (std::strcmp(item, "-") != 0) groups.push_back(static_cast<gid_t>(std::strtoul(item, nullptr, 10)));
    }
    ASSERT_EQ(0, setgroups(groups.size(), groups.data()));
    ASSERT_EQ(0, setgid(gid));
    ASSERT_EQ(0, setuid(uid));
    int const error = writeText(path, text);
    std::printf("saved %d\n", error);
    std::fflush(stdout);
    // No leak check as another user.
    _exit(0);
}

// The result of a save as that user; -1 when the child did not tell.
int saveAs(unsigned int uid, unsigned int gid, std::string const& groups, std::string const& path,
           std::string const& text) {
    CChild child("SaveAs", "SAFEFILE_SAVE=" + std::to_string(uid) + " " + std::to_string(gid) + " " + groups + " " +
                               path + " " + text);
    if (!child.started() || child.finish() != 0) return -1;
    int error = -1;
    size_t const at = child.output().find("saved ");
    if (at == std::string::npos || std::sscanf(child.output().c_str() + at, "saved %d", &error) != 1) return -1;
    return error;
}

// In a shared folder a colleague's save leaves the file as open to the
// others as it was: a file the colleague cannot give its owner is written in
// place, so owner, group and the ACL's entries for other users stay. Each
// may save after the other, the owner too.
TEST(SafeFile, AfterAColleaguesSaveTheOthersMaySaveStill) {
    if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to save as other users";
    openScratchToOthers();
    std::string const folder = makeFolder("shared");
    ASSERT_EQ(0, chmod(folder.c_str(), 0777));
    unsigned int const owner = 65534, colleague = 65533, other = 65532, team = 4242;

    // Open to the team through the group.
    std::string const byGroup = folder + "/group.slvprj";
    ASSERT_EQ(0, writeText(byGroup, "owner's"));
    ASSERT_EQ(0, chown(byGroup.c_str(), owner, team));
    ASSERT_EQ(0, chmod(byGroup.c_str(), 0664));
    EXPECT_EQ(0, saveAs(colleague, colleague, std::to_string(team), byGroup, "colleague's"));
    EXPECT_EQ("colleague's", readFile(byGroup));
    struct stat info;
    ASSERT_EQ(0, stat(byGroup.c_str(), &info));
    EXPECT_EQ(owner, info.st_uid);
    EXPECT_EQ(team, info.st_gid);
    EXPECT_EQ(0664u, info.st_mode & 07777);
    EXPECT_EQ(0, saveAs(owner, owner, std::to_string(team), byGroup, "owner's-again"));
    EXPECT_EQ("owner's-again", readFile(byGroup));

    // Open to two users through the ACL, to no group they are in.
    std::string const byAcl = folder + "/acl.slvprj";
    ASSERT_EQ(0, writeText(byAcl, "owner's"));
    ASSERT_EQ(0, chown(byAcl.c_str(), owner, team));
    ASSERT_EQ(0, chmod(byAcl.c_str(), 0660));
    std::string const acl = aclOf({{AclUserObj, 6, AclNoId},
                                   {AclUser, 6, other},
                                   {AclUser, 6, colleague},
                                   {AclGroupObj, 6, AclNoId},
                                   {AclMask, 6, AclNoId},
                                   {AclOther, 0, AclNoId}});
    if (!setAttribute(byAcl, "system.posix_acl_access", acl)) GTEST_SKIP() << "no ACLs here";
    EXPECT_EQ(0, saveAs(colleague, colleague, "-", byAcl, "colleague's"));
    // The file is still its owner's, who may save it after the colleague.
    ASSERT_EQ(0, stat(byAcl.c_str(), &info));
    EXPECT_EQ(owner, info.st_uid);
    EXPECT_EQ(team, info.st_gid);
    EXPECT_EQ(0, saveAs(owner, owner, "-", byAcl, "owner's-again"));
    EXPECT_EQ("owner's-again", readFile(byAcl));
    EXPECT_EQ(0, saveAs(other, other, "-", byAcl, "other's"));
    EXPECT_EQ("other's", readFile(byAcl));
    EXPECT_EQ(acl, attributeOf(byAcl, "system.posix_acl_access"));
    ASSERT_EQ(0, stat(byAcl.c_str(), &info));
    EXPECT_EQ(owner, info.st_uid);
    EXPECT_EQ(0660u, info.st_mode & 07777);
    EXPECT_EQ((std::vector<std::string>{"acl.slvprj", "group.slvprj"}), listFolder(folder));
}

} // namespace
