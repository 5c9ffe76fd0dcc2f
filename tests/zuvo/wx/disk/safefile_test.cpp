// The one safe-file path: a new file beside the target, synced and renamed
// over it; failures leave the target and nothing else behind.
#include <fcntl.h>
#include <grp.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zuvo/io/SafeFile.h"
#include "zuvo/values/XmlValueStore.h"
#include "zuvo/wx/disk/support.h"

namespace {

using namespace disktest;

int writeText(std::string const& path, std::string const& text) {
    return zuvo::replaceFile(path, [&text](int fd) { return zuvo::writeAllBytes(fd, text.data(), text.size()); });
}

// Files may grow to the limit only while it lives: writes beyond fail with
// EFBIG, as on a full disk (where they fail with ENOSPC).
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~CFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    struct rlimit m_previous;
    void (*m_handler)(int);
};

// Sets the file's last change that many seconds back.
void age(std::string const& path, int seconds) {
    struct timeval times[2];
    gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ASSERT_EQ(0, utimes(path.c_str(), times));
}

// A scenario of this test binary (Child.DISABLED_<name>) in a process of its
// own, with the variable set, its standard output on a pipe.
class CChild {
public:
    CChild(char const* name, std::string const& variable) {
        char self[PATH_MAX];
        ssize_t const length = readlink("/proc/self/exe", self, sizeof self - 1);
        if (length <= 0) return;
        std::string program(self, static_cast<size_t>(length));
        std::string filter = std::string("--gtest_filter=Child.DISABLED_") + name;
        std::string disabled = "--gtest_also_run_disabled_tests";
        char* argv[] = {&program[0], &filter[0], &disabled[0], nullptr};
        std::vector<std::string> lines = {variable};
        for (char** entry = environ; *entry != nullptr; ++entry) lines.push_back(*entry);
        std::vector<char*> envp;
        for (std::string& line : lines) envp.push_back(&line[0]);
        envp.push_back(nullptr);
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        m_out = fds[0];
    }
    ~CChild() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0) close(m_out);
    }
    CChild(CChild const&) = delete;
    CChild& operator=(CChild const&) = delete;

    bool started() const { return m_pid > 0; }

    // Reads the output until it holds the text (any text: until it ends);
    // false when it does not hold the text within two minutes.
    bool readUntil(std::string const& text) {
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        bool ended = false;
        while (!ended && (text.empty() || m_output.find(text) == std::string::npos) &&
               std::chrono::steady_clock::now() < deadline) {
            pollfd ready = {m_out, POLLIN, 0};
            if (poll(&ready, 1, 100) <= 0) continue;
            char buffer[4096];
            ssize_t const got = read(m_out, buffer, sizeof buffer);
            ended = got <= 0;
            if (got > 0) m_output.append(buffer, static_cast<size_t>(got));
        }
        return text.empty() ? ended : m_output.find(text) != std::string::npos;
    }

    // The exit status once the output has ended; -1 when it did not end
    // within two minutes.
    int finish() {
        if (m_pid <= 0 || !readUntil(std::string())) return -1;
        int status = 0;
        if (waitpid(m_pid, &status, 0) != m_pid) return -1;
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string const& output() const { return m_output; }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_output;
};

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
    chmod(scratchFolder().c_str(), 0711);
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

} // namespace
