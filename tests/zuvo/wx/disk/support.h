// Helpers of the disk and value-store tests: a scratch folder, files as bytes,
// URIs made the system's way and the texts of errors.
#ifndef TESTS_ZUVO_DISK_SUPPORT_H
#define TESTS_ZUVO_DISK_SUPPORT_H

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "zuvo/core/Exception.h"
#include "zuvo/io/SafeFile.h"
#include "zuvo/services/System.h"

extern char** environ;

namespace disktest {

inline std::string utf8(zuvo::String const& text) {
    zuvo::String bytes = zuvo::toUTF8N(text);
    return std::string(reinterpret_cast<char const*>(bytes->getData()), static_cast<size_t>(bytes->getDataBytes()));
}

inline zuvo::String str(std::string const& text) {
    return zuvo::toStringObjectFromUTF8(text.data(), static_cast<int>(text.size()));
}

// A fresh folder per process, removed by main (or when the process ends).
inline std::string const& scratchFolder() {
    static testsupport::CTempFolder const folder("zuvo-disk");
    return folder.path();
}

// Lets other users pass through the scratch folder and the test's own
// temporary folders above it, which are made for this user alone: for the
// tests that act as another user. Nothing above them changes.
inline void openScratchToOthers() {
    std::string top = testsupport::tempFolder();
    // Under the test launcher, its folder holds the temporary folder.
    std::string::size_type const slash = top.rfind('/');
    if (slash != std::string::npos && top.compare(slash, std::string::npos, "/tmp") == 0 &&
        top.find("/ziri-test-") != std::string::npos)
        top = top.substr(0, slash);
    std::string path = scratchFolder();
    while (path.size() >= top.size() && path.compare(0, top.size(), top) == 0) {
        struct stat info;
        if (stat(path.c_str(), &info) != 0 || info.st_uid != geteuid()) break;
        chmod(path.c_str(), (info.st_mode & 07777) | 0711);
        if (path == top) break;
        path = path.substr(0, path.rfind('/'));
    }
}

// Sets the file's last change that many seconds back.
inline void age(std::string const& path, int seconds) {
    struct timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW));
}

inline void removeTree(std::string const& path) {
    testsupport::removeTree(path);
}

// A new empty folder inside the scratch folder.
inline std::string makeFolder(std::string const& name) {
    std::string path = scratchFolder() + "/" + name;
    removeTree(path);
    mkdir(path.c_str(), 0755);
    return path;
}

inline void writeFile(std::string const& path, std::string const& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string readFile(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the file with the text the safe way; 0 or the error number.
inline int writeText(std::string const& path, std::string const& text) {
    return zuvo::replaceFile(path, [&text](int fd) { return zuvo::writeAllBytes(fd, text.data(), text.size()); });
}

inline bool exists(std::string const& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// The names in a folder, sorted, without "." and "..".
inline std::vector<std::string> listFolder(std::string const& path) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The file URI of a native path, made the system's way.
inline zuvo::PT<zuvo::IURI> fileURI(std::string const& path) {
    return zuvo::ISystem::getGlobalInstance()->nativePathToURI(str(path));
}

// Runs the function and returns the text of the exception of type E it
// throws; fails the test when it throws none.
template <class E> std::string errorText(std::function<void()> const& function) {
    try {
        function();
    } catch (E const& error) {
        return utf8(error.getText());
    }
    ADD_FAILURE() << "no exception";
    return std::string();
}

// A scenario of this test binary (Child.DISABLED_<name>) in a process of its
// own, with the variable (and a second one, when given) set, its standard
// output on a pipe.
class CChild {
public:
    CChild(char const* name, std::string const& variable, std::string const& second = std::string())
        : CChild(name, std::vector<std::string>{variable, second}) {}

    // With the variables ("NAME=VALUE"; empty ones left out) set.
    CChild(char const* name, std::vector<std::string> const& variables) {
        char self[PATH_MAX];
        ssize_t const length = readlink("/proc/self/exe", self, sizeof self - 1);
        if (length <= 0) return;
        std::string program(self, static_cast<size_t>(length));
        std::string filter = std::string("--gtest_filter=Child.DISABLED_") + name;
        std::string disabled = "--gtest_also_run_disabled_tests";
        char* argv[] = {&program[0], &filter[0], &disabled[0], nullptr};
        std::vector<std::string> lines;
        for (std::string const& variable : variables)
            if (!variable.empty()) lines.push_back(variable);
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

    // Waits until the child stops itself (SIGSTOP), up to two minutes.
    bool waitStopped() {
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (m_pid > 0 && std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            pid_t const got = waitpid(m_pid, &status, WUNTRACED | WNOHANG);
            if (got == m_pid && WIFSTOPPED(status)) return true;
            if (got == m_pid) {
                m_pid = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // Sends the signal to the child.
    void signal(int number) {
        if (m_pid > 0) kill(m_pid, number);
    }

    // Kills the child and waits for its end.
    void killNow() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_output;
};

// The exit status of xmllint --noout on the file (0: well-formed).
inline int xmllint(std::string const& path) {
    char program[] = "xmllint";
    char noout[] = "--noout";
    std::string file = path;
    char* argv[] = {program, noout, &file[0], nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A POSIX ACL as the kernel keeps it in "system.posix_acl_access": a version,
// then entries of tag, permissions and id.
inline std::string aclOf(std::vector<std::vector<uint32_t>> const& entries) {
    std::string bytes;
    auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(2, 4);
    for (std::vector<uint32_t> const& entry : entries) {
        put(entry[0], 2);
        put(entry[1], 2);
        put(entry[2], 4);
    }
    return bytes;
}

uint32_t const AclUserObj = 0x01, AclUser = 0x02, AclGroupObj = 0x04, AclMask = 0x10, AclOther = 0x20;
uint32_t const AclNoId = 0xFFFFFFFFu;

} // namespace disktest

#endif
