// The X servers a test started, noted so that what a killed one leaves can go.
// An X server ended by SIGKILL (ctest's time limit kills a test with all its
// processes) leaves its socket /tmp/.X11-unix/X<n> (and, for a server that
// keeps one, its lock /tmp/.X<n>-lock). The test launcher gives each test a
// folder for notes (ZIRI_TEST_DISPLAYS): a test notes each server it starts,
// by its process id and its display number, and the launcher, when its test
// has ended or when it sweeps the folder of a killed launcher, removes the
// socket and lock of a noted server that is gone. Nothing else is touched: a
// socket only when it is the user's and no server answers on it, a lock only
// when it is the user's own regular file and names the noted server.
#ifndef TESTS_SUPPORT_DISPLAY_RECORDS_H
#define TESTS_SUPPORT_DISPLAY_RECORDS_H

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace testsupport {

// The environment variable naming the folder of a test's notes.
constexpr char DisplayRecordsVariable[] = "ZIRI_TEST_DISPLAYS";

// Where the X servers keep their locks and (below .X11-unix) their sockets.
constexpr char XServerFolder[] = "/tmp";

// Notes a server this process started and its display's number, when the
// launcher asked for notes: a file named by the process id that holds the
// number.
inline void recordDisplayServer(pid_t server, int display) {
    char const* folder = std::getenv(DisplayRecordsVariable);
    if (folder == nullptr || *folder == '\0' || server <= 0 || display < 0) return;
    std::string const path = std::string(folder) + "/" + std::to_string(server);
    int const note = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (note < 0) return;
    std::string const text = std::to_string(display) + "\n";
    ssize_t const written = ::write(note, text.data(), text.size());
    (void)written;
    ::close(note);
}

// The servers noted in the folder, with their display numbers.
inline std::map<pid_t, int> recordedDisplayServers(std::string const& records) {
    std::map<pid_t, int> servers;
    int const folder = ::open(records.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return servers;
    DIR* dir = ::fdopendir(::dup(folder));
    while (dir != nullptr) {
        dirent* entry = ::readdir(dir);
        if (entry == nullptr) break;
        char* end = nullptr;
        long const pid = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || pid <= 0) continue;
        int const note = ::openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (note < 0) continue;
        char text[16] = {};
        ssize_t const got = ::read(note, text, sizeof text - 1);
        ::close(note);
        long const display = got > 0 ? std::strtol(text, &end, 10) : -1;
        if (got > 0 && end != text && *end == '\n' && display >= 0 && display <= 65535)
            servers[static_cast<pid_t>(pid)] = static_cast<int>(display);
    }
    if (dir != nullptr) ::closedir(dir);
    ::close(folder);
    return servers;
}

namespace detail {

// Whether a process of that id runs (one of another user's counts too; one
// that has ended and waits for its parent to hear of it does not).
inline bool processRuns(pid_t pid) {
    if (::kill(pid, 0) != 0 && errno != EPERM) return false;
    char stat[256] = {};
    int const file = ::open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return true;
    ssize_t const got = ::read(file, stat, sizeof stat - 1);
    ::close(file);
    // "pid (name) state ...": the name ends at the last ")".
    char const* close = got > 0 ? std::strrchr(stat, ')') : nullptr;
    return close == nullptr || close[1] != ' ' || close[2] != 'Z';
}

// Whether a server accepts connections on the socket at that path.
inline bool socketAnswers(std::string const& path) {
    sockaddr_un address;
    if (path.size() >= sizeof address.sun_path) return true;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    int const probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0) return true;
    bool const answers = ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 ||
                         (errno != ECONNREFUSED && errno != ENOENT);
    ::close(probe);
    return answers;
}

// The process a lock file names, when it is the user's own regular file; its
// identity in `info`. -1 when it is not such a lock.
inline pid_t lockHolder(std::string const& path, struct stat& info) {
    int const lock = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (lock < 0) return -1;
    char text[32] = {};
    ssize_t got = -1;
    if (::fstat(lock, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_size < 32)
        got = ::read(lock, text, sizeof text - 1);
    ::close(lock);
    if (got <= 0) return -1;
    char* end = nullptr;
    long const pid = std::strtol(text, &end, 10);
    return end != text && (*end == '\n' || *end == '\0') && pid > 0 ? static_cast<pid_t>(pid) : -1;
}

} // namespace detail

// Removes the socket and lock that each noted server that is gone left in
// `xfolder`; the number of files removed.
inline int removeDeadDisplays(std::map<pid_t, int> const& servers, std::string const& xfolder = XServerFolder) {
    int removed = 0;
    for (auto const& server : servers) {
        if (detail::processRuns(server.first)) continue;
        std::string const number = std::to_string(server.second);
        // Its socket, when no server answers on it (a new server of that
        // number has made its own).
        std::string const socket = xfolder + "/.X11-unix/X" + number;
        struct stat info;
        if (::lstat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == ::geteuid() &&
            !detail::socketAnswers(socket) && ::unlink(socket.c_str()) == 0) {
            ++removed;
        }
        // Its lock, if it names the server and is still the one read.
        std::string const lock = xfolder + "/.X" + number + "-lock";
        struct stat now;
        if (detail::lockHolder(lock, info) == server.first && ::lstat(lock.c_str(), &now) == 0 &&
            now.st_dev == info.st_dev && now.st_ino == info.st_ino && ::unlink(lock.c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}

} // namespace testsupport

#endif
