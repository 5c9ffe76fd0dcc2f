// What the tests of saves of shared files share: the seam that makes the file
// systems others', the requests of the save scenario, users and computers
// played by other ids and namespaces, and the places where a shared file
// lies, as its own computer and as others see it.
#ifndef TESTS_ZUVO_DISK_SHARE_SUPPORT_H
#define TESTS_ZUVO_DISK_SHARE_SUPPORT_H

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "zuvo/io/SafeFile.h"
#include "zuvo/wx/disk/lockfs_mount.h"
#include "zuvo/wx/disk/support.h"

namespace disktest {

// While it lives, the file systems count as others' (NFS, FUSE, ...), where
// no lock is asked for.
class CWithoutLocks {
public:
    CWithoutLocks() { zuvo::setLocalFileSystemForTests([](int) { return false; }); }
    ~CWithoutLocks() { zuvo::setLocalFileSystemForTests(nullptr); }
    CWithoutLocks(CWithoutLocks const&) = delete;
    CWithoutLocks& operator=(CWithoutLocks const&) = delete;
};

// The request of Child.DISABLED_SaveInPlace: LENGTH bytes of LETTER saved
// over PATH, stopped at the step STOP; SYSTEM "remote": without locks.
inline std::string saveRequest(std::string const& path, size_t length, char letter, char const* stop,
                               char const* system) {
    return "SAFEFILE_INPLACE=" + path + " " + std::to_string(length) + " " + letter + " " + stop + " " + system;
}

// The line of the output that begins with the word; the whole output when
// none does.
inline std::string lineOf(std::string const& output, std::string const& word) {
    size_t const at = output.find(word);
    return at == std::string::npos ? output : output.substr(at, output.find('\n', at) - at);
}

// "SAFEFILE_AS=UID GID" for the user.
inline std::string as(char const* user) {
    return std::string("SAFEFILE_AS=") + user;
}

// The save child (Child.DISABLED_SaveInPlace, inplace_test.cpp) with the
// variables, of LENGTH bytes of LETTER, stopped at the step.
inline std::unique_ptr<CChild> saveChild(std::vector<std::string> variables, std::string const& path, size_t length,
                                         char letter, char const* stop, char const* system) {
    variables.push_back(saveRequest(path, length, letter, stop, system));
    return std::unique_ptr<CChild>(new CChild("SaveInPlace", variables));
}

// Its answer ("saved ERRNO"), run to its end; with the steps it told when
// `steps` is given.
inline std::string save(std::vector<std::string> const& variables, std::string const& path, size_t length,
                        char letter, char const* system = "local", std::string* steps = nullptr) {
    std::unique_ptr<CChild> child = saveChild(variables, path, length, letter, "none", system);
    if (!child->started() || child->finish() != 0) return "failed: " + child->output();
    if (steps != nullptr) *steps = child->output();
    return lineOf(child->output(), "saved ");
}

// The child of Child.DISABLED_LookAtJournals (shared_test.cpp) for the
// action, with the variables set.
inline std::unique_ptr<CChild> lookChild(std::vector<std::string> variables, std::string const& action,
                                         std::string const& path) {
    variables.push_back("SAFEFILE_LOOK=" + action + " " + path);
    return std::unique_ptr<CChild>(new CChild("LookAtJournals", variables));
}

// Its answer.
inline std::string look(std::vector<std::string> const& variables, std::string const& action,
                        std::string const& path) {
    std::unique_ptr<CChild> child = lookChild(variables, action, path);
    if (!child->started() || child->finish() != 0) return "failed: " + child->output();
    char const* word = action == "find"      ? "copy "
                       : action == "restore" ? "restored "
                       : action == "forge"   ? "forged "
                       : action == "tidy"    ? "tidied "
                                             : "discarded ";
    return lineOf(child->output(), word);
}

// The content a journal keeps: its bytes before the record at its end.
inline std::string journalContent(std::string const& journal) {
    std::string const bytes = readFile(journal);
    return bytes.size() < 512 ? std::string() : bytes.substr(0, bytes.size() - 512);
}

// The owner of what has the name; -1 when nothing has.
inline long ownerOf(std::string const& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_uid) : -1;
}

// The names in the folder once the user-space file system has let go of the
// files it hid while they were open after their removal (".fuse_hidden...",
// a minute at most), sorted.
inline std::vector<std::string> namesIn(std::string const& folder) {
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (;;) {
        std::vector<std::string> const names = listFolder(folder);
        bool const hidden = std::any_of(names.begin(), names.end(),
                                        [](std::string const& name) { return name.rfind(".fuse_hidden", 0) == 0; });
        if (!hidden || std::chrono::steady_clock::now() >= deadline) return names;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// How the tests' files read whole: one letter throughout (a save cut short
// leaves the new letter over the old).
inline bool holdsOneLetter(std::string const& path) {
    std::string const bytes = readFile(path);
    return !bytes.empty() && bytes.find_first_not_of(bytes[0]) == std::string::npos;
}

// The same of the first `size` bytes of the file open on the descriptor.
inline bool keptHoldsOneLetter(int fd, unsigned long long size) {
    if (size == 0 || size > (1u << 24)) return false;
    std::string bytes(static_cast<size_t>(size), '\0');
    if (pread(fd, &bytes[0], bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) return false;
    return bytes.find_first_not_of(bytes[0]) == std::string::npos;
}

// With SAFEFILE_MACHINE set to "HOST BOOT", plays another machine: its own
// host name HOST and boot id (the file BOOT bound over the kernel's), in a
// host-name and mount namespace of its own. Tells "no namespace" and ends
// where those cannot be made.
inline void becomeRequestedMachine() {
    char const* machine = getenv("SAFEFILE_MACHINE");
    if (machine == nullptr) return;
    char host[65], boot[PATH_MAX];
    ASSERT_EQ(2, std::sscanf(machine, "%64s %4095s", host, boot));
    if (unshare(CLONE_NEWUTS | CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        sethostname(host, std::strlen(host)) != 0 ||
        mount(boot, "/proc/sys/kernel/random/boot_id", nullptr, MS_BIND, nullptr) != 0) {
        std::printf("no namespace\n");
        std::fflush(stdout);
        _exit(0);
    }
}

// With SAFEFILE_AS set to "UID GID", becomes that user, the group its only
// one.
inline void becomeRequestedUser() {
    if (char const* as = getenv("SAFEFILE_AS")) {
        unsigned int uid = 0, gid = 0;
        ASSERT_EQ(2, std::sscanf(as, "%u %u", &uid, &gid));
        ASSERT_EQ(0, setgroups(0, nullptr));
        ASSERT_EQ(0, setgid(gid));
        ASSERT_EQ(0, setuid(uid));
    }
}

// The users of the shared files, "UID GID": the owner Carol (the system's
// "nobody", in its own group "nogroup", 65534) and two colleagues of that
// group; a team group that Carol is not in.
char const* const carolAs = "65534 65534";
char const* const aliceAs = "65533 65534";
char const* const bobAs = "65532 65534";
unsigned int const carol = 65534, alice = 65533, bob = 65532, nogroup = 65534, team = 4243;

// The content of a shared file before the saves: longer than what they write,
// so that a write cut short leaves new bytes over old ones.
inline std::string const firstContent(3000, 'o');

// The boot id of another machine, in a file of the scratch folder.
inline std::string const& otherBootFile() {
    static std::string const path = [] {
        std::string const file = scratchFolder() + "/other_boot_id";
        writeFile(file, "0badc0de-0000-4000-8000-000000000001\n");
        return file;
    }();
    return path;
}

// "SAFEFILE_MACHINE=HOST BOOT" for a computer of that name and another boot.
inline std::string machineNamed(std::string const& host) {
    return "SAFEFILE_MACHINE=" + host + " " + otherBootFile();
}

// Where a shared file lies: "local" (a folder of the machine's own, where
// locks work), "seam" (that folder, which saves of this process and of
// children asked so take for one without locks) or "fuse" (the user-space
// file system over such a folder, which every user may use where the
// superuser mounts it). Saves where no lock works go through client(), the
// computer that serves the file through server(). While it lives, this
// process sees the seam's folder without locks.
class CSharePlace {
public:
    CSharePlace(std::string const& kind, std::string const& name) : m_kind(kind) {
        std::string const folder = makeFolder(name);
        m_server = m_client = folder;
        if (kind == "seam") m_noLocks.reset(new CWithoutLocks);
#ifdef ZUVO_LOCKFS
        if (kind == "fuse") {
            m_fs.reset(new CLockFs(folder, "slow", geteuid() == 0 ? "users" : nullptr));
            if (!m_fs->mounted()) {
                m_why = "no file system in user space can be mounted here";
                return;
            }
            m_server = m_fs->backing();
            m_client = m_fs->mountPoint();
        }
#else
        if (kind == "fuse") {
            m_why = "no file system in user space is built here";
            return;
        }
#endif
        m_ready = true;
    }

    bool ready() const { return m_ready; }
    std::string const& why() const { return m_why; }
    std::string const& kind() const { return m_kind; }
    // The folder as saves where no lock works see it ("local": where locks
    // work), and as its own computer sees it.
    std::string const& client() const { return m_client; }
    std::string const& server() const { return m_server; }
    // The SYSTEM of a save request through client().
    char const* clientSystem() const { return m_kind == "seam" ? "remote" : "local"; }
    // The lock requests that reached the user-space file system.
    std::string locks() const {
#ifdef ZUVO_LOCKFS
        if (m_fs) return m_fs->locks();
#endif
        return std::string();
    }

private:
    std::string m_kind;
    std::string m_server;
    std::string m_client;
    std::string m_why;
    bool m_ready = false;
    std::unique_ptr<CWithoutLocks> m_noLocks;
#ifdef ZUVO_LOCKFS
    std::unique_ptr<CLockFs> m_fs;
#endif
};

} // namespace disktest

#endif
