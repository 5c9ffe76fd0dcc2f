// The lock-slow file system of the tests (tests/support/lockfs.cpp), mounted
// for a test where FUSE can mount.
#ifndef TESTS_ZUVO_DISK_LOCKFS_MOUNT_H
#define TESTS_ZUVO_DISK_LOCKFS_MOUNT_H

#ifdef ZUVO_LOCKFS

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/build_paths.h"
#include "zuvo/wx/disk/support.h"

namespace disktest {

// The lock-slow file system (tests/support/lockfs.cpp) mounted over a folder
// of its own while it lives; mounted() is false where FUSE cannot mount.
// With `access` (for the superuser), every user may use it: "users" as
// their own, "owner" as the file system's own user (see lockfs.cpp).
class CLockFs {
public:
    CLockFs(std::string const& folder, char const* mode, char const* access = nullptr)
        : m_backing(folder + "/backing"), m_mount(folder + "/mount"), m_log(folder + "/locks.log") {
        if (mkdir(m_backing.c_str(), 0755) != 0 || mkdir(m_mount.c_str(), 0755) != 0) return;
        std::string program = buildpaths::binaryDir() + "/" ZUVO_LOCKFS;
        std::string modeText = mode, accessText = access != nullptr ? access : "";
        std::string backingText = m_backing, mountText = m_mount, logText = m_log;
        char* argv[] = {&program[0],  &backingText[0], &mountText[0],
                        &modeText[0], &logText[0],     access != nullptr ? &accessText[0] : nullptr,
                        nullptr};
        if (posix_spawn(&m_pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
            m_pid = -1;
            return;
        }
        // Mounted once the folder is the user-space file system's (a minute at most).
        for (int i = 0; i < 3000 && !m_mounted; ++i) {
            struct statfs info;
            m_mounted = statfs(m_mount.c_str(), &info) == 0 && info.f_type == 0x65735546;
            if (!m_mounted && waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = -1;
                return;
            }
            if (!m_mounted) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~CLockFs() {
        if (m_mounted) {
            pid_t unmount = -1;
            std::string program = "fusermount3", option = "-u", mountText = m_mount;
            char* argv[] = {&program[0], &option[0], &mountText[0], nullptr};
            if (posix_spawnp(&unmount, "fusermount3", nullptr, nullptr, argv, environ) == 0) waitpid(unmount, nullptr, 0);
        }
        if (m_pid > 0) {
            // Ends by itself once unmounted; a minute at most.
            for (int i = 0; i < 3000 && waitpid(m_pid, nullptr, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (kill(m_pid, 0) == 0) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, nullptr, 0);
            }
        }
    }
    CLockFs(CLockFs const&) = delete;
    CLockFs& operator=(CLockFs const&) = delete;

    bool mounted() const { return m_mounted; }
    std::string const& mountPoint() const { return m_mount; }
    // The folder under it, as the machine that serves it sees it.
    std::string const& backing() const { return m_backing; }
    // The lock requests that reached the file system.
    std::string locks() const { return exists(m_log) ? readFile(m_log) : std::string(); }

private:
    std::string m_backing;
    std::string m_mount;
    std::string m_log;
    pid_t m_pid = -1;
    bool m_mounted = false;
};

} // namespace disktest

#endif

#endif
