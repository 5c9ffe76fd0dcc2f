// Saves that write the file itself (a file with other names, or whose owner
// a new file could not keep): ended at any step by a real kill, they leave
// the old content or its copy beside the file, which the next save takes
// over and the next open is told of; two of them at once take turns.
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "zuvo/io/SafeFile.h"
#include "zuvo/wx/disk/support.h"

namespace {

using namespace disktest;

int writeText(std::string const& path, std::string const& text) {
    return zuvo::replaceFile(path, [&text](int fd) { return zuvo::writeAllBytes(fd, text.data(), text.size()); });
}

// Sets the file's last change that many seconds back.
void age(std::string const& path, int seconds) {
    struct timeval times[2];
    gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ASSERT_EQ(0, utimes(path.c_str(), times));
}

// While it lives, the file systems count as others' (NFS, FUSE, ...), where
// no lock is asked for.
class CNoLocks {
public:
    CNoLocks() { zuvo::setLocalFileSystemForTests([](int) { return false; }); }
    ~CNoLocks() { zuvo::setLocalFileSystemForTests(nullptr); }
    CNoLocks(CNoLocks const&) = delete;
    CNoLocks& operator=(CNoLocks const&) = delete;
};

// The step at which the child scenario stops itself.
std::string g_stop;

// Saves in place as "PATH LENGTH LETTER STOP SYSTEM" asks: LENGTH bytes of
// LETTER, written in two halves. Stops itself (SIGSTOP) at the save's step
// STOP, or between the halves for "half" ("none": never); with SYSTEM
// "remote" the file system counts as one without locks. Tells each step,
// then the result.
TEST(Child, DISABLED_SaveInPlace) {
    char const* request = getenv("SAFEFILE_INPLACE");
    ASSERT_NE(nullptr, request);
    char path[PATH_MAX], stop[32], system[32];
    char letter = 0;
    size_t length = 0;
    ASSERT_EQ(5, std::sscanf(request, "%4095s %zu %c %31s %31s", path, &length, &letter, stop, system));
    g_stop = stop;
    if (std::strcmp(system, "remote") == 0) zuvo::setLocalFileSystemForTests([](int) { return false; });
    zuvo::setSaveStepForTests([](char const* step) {
        std::printf("step %s\n", step);
        std::fflush(stdout);
        if (g_stop == step) raise(SIGSTOP);
    });
    std::string const content(length, letter);
    int const error = zuvo::replaceFile(path, [&content](int fd) {
        size_t const half = content.size() / 2;
        if (int const failed = zuvo::writeAllBytes(fd, content.data(), half)) return failed;
        if (g_stop == "half") raise(SIGSTOP);
        return zuvo::writeAllBytes(fd, content.data() + half, content.size() - half);
    });
    std::printf("saved %d\n", error);
    std::fflush(stdout);
}

std::string request(std::string const& path, size_t length, char letter, char const* stop, char const* system) {
    return "SAFEFILE_INPLACE=" + path + " " + std::to_string(length) + " " + letter + " " + stop + " " + system;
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

// Each save is killed at one step, then the file is opened (told of the
// copy of its old content, or whole) and saved, or its copy put back.
TEST(InPlaceSave, KilledAtAnyStepItLeavesTheOldContentOrItsCopy) {
    struct SCase {
        char const* stop;
        bool copyLeft;  // the file may be mixed: the open is told
    } const cases[] = {
        {"copied", false}, // the target not yet touched
        {"half", true},    // in the middle of the write
        {"written", true}, // written, not yet cut to its length
    };
    for (SCase const& c : cases) {
        for (std::string const then : {"save", "put back", "open as it is"}) {
            SCOPED_TRACE(std::string(c.stop) + ", then " + then);
            std::string const folder = makeFolder("killed");
            std::string const path = folder + "/project.slvprj";
            std::string const link = folder + "/link.slvprj";
            makeLinkedFile(path, link, oldContent);
            {
                CChild child("SaveInPlace", request(path, 100, 'n', c.stop, "local"));
                ASSERT_TRUE(child.started());
                ASSERT_TRUE(child.waitStopped()) << child.output();
                child.killNow();
            }
            std::string copy;
            ASSERT_EQ(c.copyLeft, zuvo::findUnfinishedSave(link, copy));
            if (c.copyLeft) {
                EXPECT_EQ(folder + "/.link.slvprj.bak", copy);
                EXPECT_EQ(oldContent, readFile(copy));
                // The new bytes over the old ones.
                size_t const written = std::strcmp(c.stop, "half") == 0 ? 50 : 100;
                EXPECT_EQ(std::string(written, 'n') + oldContent.substr(written), readFile(path));
            } else {
                // The copy held what the file holds: it went.
                EXPECT_EQ(oldContent, readFile(path));
            }
            if (then == "save") {
                EXPECT_EQ(0, writeText(path, "next"));
                EXPECT_EQ("next", readFile(link));
            } else if (then == "put back") {
                EXPECT_EQ(c.copyLeft ? 0 : ENOENT, zuvo::restoreUnfinishedSave(path));
                EXPECT_EQ(oldContent, readFile(link));
            } else {
                EXPECT_EQ(c.copyLeft ? 0 : ENOENT, zuvo::discardUnfinishedSave(path));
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

// A save that finds the copy of a save that was cut short keeps it as the
// copy of the old content (the file itself may be mixed) until its own
// write is complete; killed in turn, it leaves that copy for the open.
TEST(InPlaceSave, ASaveAfterAnUnfinishedOneKeepsTheCopyOfTheLastWholeContent) {
    std::string const folder = makeFolder("after-unfinished");
    std::string const path = folder + "/project.slvprj";
    std::string const link = folder + "/link.slvprj";
    makeLinkedFile(path, link, oldContent);
    for (char letter : {'a', 'b'}) {
        CChild child("SaveInPlace", request(path, 100, letter, "half", "local"));
        ASSERT_TRUE(child.waitStopped()) << child.output();
        child.killNow();
    }
    std::string copy;
    ASSERT_TRUE(zuvo::findUnfinishedSave(path, copy));
    EXPECT_EQ(oldContent, readFile(copy));
    EXPECT_EQ(std::string(50, 'b') + std::string(2950, 'o'), readFile(path));
    EXPECT_EQ(0, writeText(link, "whole"));
    EXPECT_EQ("whole", readFile(path));
    EXPECT_EQ((std::vector<std::string>{"link.slvprj", "project.slvprj"}), listFolder(folder));
}

// Two in-place saves of one file at once (two colleagues, two windows on a
// file with two names): the second waits until the first is complete, and
// the file holds the second's content whole. Where the file system has no
// locks, the copy of the first keeps the second off.
TEST(InPlaceSave, TwoAtOnceTakeTurns) {
    for (char const* system : {"local", "remote"}) {
        SCOPED_TRACE(system);
        std::string const folder = makeFolder("two-at-once");
        std::string const path = folder + "/project.slvprj";
        std::string const link = folder + "/link.slvprj";
        makeLinkedFile(path, link, oldContent);
        CChild first("SaveInPlace", request(path, 2000, 'f', "half", system));
        ASSERT_TRUE(first.waitStopped()) << first.output();
        CChild second("SaveInPlace", request(link, 1000, 's', "none", system));
        ASSERT_TRUE(second.readUntil("step waiting")) << second.output();
        first.signal(SIGCONT);
        EXPECT_EQ(0, first.finish());
        EXPECT_NE(std::string::npos, first.output().find("saved 0")) << first.output();
        EXPECT_EQ(0, second.finish());
        EXPECT_NE(std::string::npos, second.output().find("saved 0")) << second.output();
        EXPECT_EQ(std::string(1000, 's'), readFile(path));
        EXPECT_EQ((std::vector<std::string>{"link.slvprj", "project.slvprj"}), listFolder(folder));
    }
}

std::atomic<bool> g_openWaits{false};

// An open while an in-place save is under way waits for it to end: the
// file is then whole, and no copy is reported.
TEST(InPlaceSave, AnOpenWaitsForASaveUnderWay) {
    std::string const folder = makeFolder("open-waits");
    std::string const path = folder + "/project.slvprj";
    std::string const link = folder + "/link.slvprj";
    makeLinkedFile(path, link, oldContent);
    CChild child("SaveInPlace", request(path, 100, 'n', "half", "local"));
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

// A save by rename (the file has one name) makes the copy that an unfinished
// in-place save left useless, and removes it, unless a save holds it; where
// no lock tells, only a copy older than a day goes.
TEST(InPlaceSave, ASaveByRenameRemovesTheCopyOfAnUnfinishedOne) {
    std::string const folder = makeFolder("rename-removes");
    std::string const path = folder + "/settings.xml";
    std::string const copy = folder + "/.settings.xml.bak";
    std::vector<std::string> const alone = {"settings.xml"};
    std::vector<std::string> const withCopy = {".settings.xml.bak", "settings.xml"};
    writeFile(path, "mixed");

    writeFile(copy, "old");
    EXPECT_EQ(0, writeText(path, "new"));
    EXPECT_EQ(alone, listFolder(folder));

    // Held by a save under way.
    writeFile(copy, "old");
    {
        int const held = open(copy.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_LE(0, held);
        ASSERT_EQ(0, flock(held, LOCK_EX));
        EXPECT_EQ(0, writeText(path, "newer"));
        EXPECT_EQ(withCopy, listFolder(folder));
        close(held);
    }
    CNoLocks remote;
    EXPECT_EQ(0, writeText(path, "newest"));
    EXPECT_EQ(withCopy, listFolder(folder));
    age(copy, 2 * 24 * 3600);
    EXPECT_EQ(0, writeText(path, "last"));
    EXPECT_EQ(alone, listFolder(folder));
    EXPECT_EQ("last", readFile(path));
}

} // namespace
