// Runs one test program in a place of its own, so that a test run leaves the
// machine as it found it:
//   test_launcher PROGRAM [ARGUMENT...]
// makes ziri-test-XXXXXX in the user's temporary folder (TMPDIR, else /tmp)
// with the folders tmp, home, config, cache, data, state and runtime; points
// TMPDIR, HOME and the XDG folders at them and GSettings at memory (no
// dconf); keeps Python from writing its byte code beside the scripts (the
// source tree); runs the program and removes the folder when it has ended. A
// test that leaves anything in its temporary folder fails, naming what it
// left. Processes the test left running come to the launcher (a subreaper)
// and are ended. The X servers a test starts are noted in the folder
// (display_records.h), so that the lock and socket of one that was killed go
// too. The folder stays locked while the launcher runs: a launcher that was
// killed with its test (ctest's time limit) leaves an unlocked one, which the
// next launcher of the user removes, with what its dead X servers left.
// Where ZIRI_TEST_TIMES names a file, the launcher adds a line to it for the
// test: the processor time (user, system) and the largest resident set of
// the test and the processes it started, the time on the clock, and the
// command.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "display_records.h"
#include "temp_folder.h"

namespace {

// The launchers' folders: Prefix-XXXXXX.
char const Prefix[] = "ziri-test";
// Their folder of notes on the X servers their test started.
char const Displays[] = "/displays";

volatile sig_atomic_t g_child = 0;

// An interrupt or end asked of the launcher goes to the test, whose end then
// ends the launcher.
void passOn(int signal) {
    if (g_child > 0) ::kill(g_child, signal);
}

// Removes the folders of launchers that no longer run: those no process
// holds the lock of.
void removeAbandoned(std::string const& base) {
    DIR* dir = ::opendir(base.c_str());
    if (dir == nullptr) return;
    std::vector<std::string> abandoned;
    while (dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, Prefix, sizeof Prefix - 1) != 0 || entry->d_name[sizeof Prefix - 1] != '-') {
            continue;
        }
        int const folder = ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder < 0) continue;
        struct stat info;
        if (::fstat(folder, &info) == 0 && info.st_uid == ::getuid() && ::flock(folder, LOCK_EX | LOCK_NB) == 0) {
            abandoned.push_back(base + "/" + entry->d_name);
        }
        ::close(folder);
    }
    ::closedir(dir);
    for (std::string const& folder : abandoned) {
        testsupport::removeDeadDisplays(testsupport::recordedDisplayServers(folder + Displays));
        testsupport::removeTree(folder);
    }
}

// The launcher's children: the test and, once their parents have ended, the
// processes it started.
std::vector<pid_t> children() {
    std::vector<pid_t> found;
    DIR* dir = ::opendir("/proc");
    if (dir == nullptr) return found;
    std::string const parent = std::to_string(::getpid());
    while (dirent* entry = ::readdir(dir)) {
        char* end = nullptr;
        long const pid = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0') continue;
        // "pid (name) state ppid ...": the name may hold anything but ends at the last ")".
        FILE* stat = std::fopen(("/proc/" + std::string(entry->d_name) + "/stat").c_str(), "re");
        if (stat == nullptr) continue;
        char line[512] = {};
        size_t const got = std::fread(line, 1, sizeof line - 1, stat);
        std::fclose(stat);
        line[got] = '\0';
        char const* close = std::strrchr(line, ')');
        char state = 0;
        long ppid = 0;
        if (close != nullptr && std::sscanf(close + 1, " %c %ld", &state, &ppid) == 2 &&
            std::to_string(ppid) == parent) {
            found.push_back(static_cast<pid_t>(pid));
        }
    }
    ::closedir(dir);
    return found;
}

std::string processName(pid_t pid) {
    std::string name;
    if (FILE* comm = std::fopen(("/proc/" + std::to_string(pid) + "/comm").c_str(), "re")) {
        char text[64] = {};
        if (std::fgets(text, sizeof text, comm) != nullptr) name = text;
        std::fclose(comm);
    }
    while (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
}

// Ends the processes the test left running: each is asked to end (an X
// server then removes its lock and socket) and, after ten seconds, made to.
// Their names, one per process.
std::vector<std::string> endLeftovers() {
    std::map<pid_t, std::string> asked;
    int rounds = 0;
    for (;;) {
        while (::waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        std::vector<pid_t> const left = children();
        if (left.empty()) break;
        bool const force = rounds++ >= 500;
        for (pid_t pid : left) {
            if (asked.count(pid) == 0) {
                asked[pid] = processName(pid);
                ::kill(pid, SIGTERM);
            } else if (force) {
                ::kill(pid, SIGKILL);
            }
        }
        ::poll(nullptr, 0, 20);
    }
    std::vector<std::string> names;
    for (auto const& process : asked) names.push_back(process.second + " (" + std::to_string(process.first) + ")");
    return names;
}

// The entries of a folder, sorted; those of its subfolders below them.
void listInto(std::string const& folder, std::string const& shown, std::vector<std::string>& entries) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    while (dirent* entry = ::readdir(dir)) {
        std::string const name = entry->d_name;
        if (name == "." || name == "..") continue;
        entries.push_back(shown + name);
        if (entry->d_type == DT_DIR && entries.size() < 50) listInto(folder + "/" + name, shown + name + "/", entries);
    }
    ::closedir(dir);
}

bool makeFolder(std::string const& path, mode_t mode) {
    return ::mkdir(path.c_str(), mode) == 0;
}

double seconds(timeval const& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

double clockSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// One line of the test's costs in the file, appended in one write.
void noteCosts(char const* file, double started, int argc, char** argv) {
    rusage used{};
    ::getrusage(RUSAGE_CHILDREN, &used);
    char figures[160];
    std::snprintf(figures, sizeof figures, "%.2f %.2f %ld %.2f", seconds(used.ru_utime), seconds(used.ru_stime),
                  used.ru_maxrss, clockSeconds() - started);
    std::string line = figures;
    for (int i = 1; i < argc; ++i) line += std::string(" ") + argv[i];
    line += "\n";
    int const out = ::open(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (out < 0) return;
    ssize_t const written = ::write(out, line.data(), line.size());
    static_cast<void>(written);
    ::close(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    double const started = clockSeconds();
    // Read before the test's environment is set.
    char const* const timesVariable = std::getenv("ZIRI_TEST_TIMES");
    std::string const times = timesVariable != nullptr ? timesVariable : "";
    std::string const base = testsupport::tempFolder();
    removeAbandoned(base);

    // Made under a name the sweep above passes over, and given its own once
    // locked.
    std::string const hidden = testsupport::makeTempFolder(std::string(".") + Prefix);
    if (hidden.empty()) {
        std::fprintf(stderr, "test_launcher: cannot make a folder in %s: %s\n", base.c_str(), std::strerror(errno));
        return 2;
    }
    int const lock = ::open(hidden.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
        testsupport::removeTree(hidden);
        return 2;
    }
    std::string root = base + "/" + Prefix + "-" + hidden.substr(hidden.size() - 6);
    if (::renameat2(AT_FDCWD, hidden.c_str(), AT_FDCWD, root.c_str(), RENAME_NOREPLACE) != 0) root = hidden;

    std::string const tmp = root + "/tmp";
    std::string const home = root + "/home";
    bool made = makeFolder(tmp, 0700) && makeFolder(home, 0700);
    struct SVariable {
        char const* name;
        char const* folder;
    };
    SVariable const xdg[] = {{"XDG_CONFIG_HOME", "/config"}, {"XDG_CACHE_HOME", "/cache"},
                             {"XDG_DATA_HOME", "/data"},     {"XDG_STATE_HOME", "/state"},
                             {"XDG_RUNTIME_DIR", "/runtime"}};
    for (SVariable const& variable : xdg) {
        made = made && makeFolder(root + variable.folder, 0700);
        setenv(variable.name, (root + variable.folder).c_str(), 1);
    }
    made = made && makeFolder(root + Displays, 0700);
    setenv(testsupport::DisplayRecordsVariable, (root + Displays).c_str(), 1);
    if (!made) {
        std::fprintf(stderr, "test_launcher: cannot make the folders in %s\n", root.c_str());
        testsupport::removeTree(root);
        return 2;
    }
    // The X server still knows the user by the cookie in the real home.
    char const* realHome = std::getenv("HOME");
    if (std::getenv("XAUTHORITY") == nullptr && realHome != nullptr) {
        std::string const cookies = std::string(realHome) + "/.Xauthority";
        if (::access(cookies.c_str(), R_OK) == 0) setenv("XAUTHORITY", cookies.c_str(), 1);
    }
    setenv("HOME", home.c_str(), 1);
    setenv("TMPDIR", tmp.c_str(), 1);
    setenv("TEST_TMPDIR", tmp.c_str(), 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    // Python would write the byte code of the modules it imports into
    // __pycache__ beside them, in the source tree.
    setenv("PYTHONDONTWRITEBYTECODE", "1", 1);

    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = passOn;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::sigaction(signal, &action, nullptr);
    // What the test's processes leave running when they end comes here.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);

    pid_t const child = ::fork();
    if (child == 0) {
        ::execvp(argv[1], argv + 1);
        std::fprintf(stderr, "test_launcher: cannot run %s: %s\n", argv[1], std::strerror(errno));
        ::_exit(127);
    }
    int status = 0;
    if (child > 0) {
        g_child = child;
        // Others that come here and end meanwhile are reaped on the way.
        for (;;) {
            pid_t const ended = ::waitpid(-1, &status, 0);
            if (ended == child || (ended < 0 && errno != EINTR)) break;
        }
    } else {
        std::fprintf(stderr, "test_launcher: cannot start a process: %s\n", std::strerror(errno));
        status = 2 << 8;
    }

    std::vector<std::string> const running = endLeftovers();
    if (!times.empty()) noteCosts(times.c_str(), started, argc, argv);
    testsupport::removeDeadDisplays(testsupport::recordedDisplayServers(root + Displays));
    std::vector<std::string> left;
    listInto(tmp, "", left);
    if (!testsupport::removeTree(root)) {
        std::fprintf(stderr, "test_launcher: %s could not be removed\n", root.c_str());
    }
    ::close(lock);
    if (!running.empty()) {
        std::fprintf(stderr, "\nThe test left running, now ended:\n");
        for (std::string const& process : running) std::fprintf(stderr, "  %s\n", process.c_str());
    }
    if (!left.empty()) {
        std::fprintf(stderr, "\nThe test left in its temporary folder (TMPDIR):\n");
        for (size_t i = 0; i < left.size() && i < 50; ++i) std::fprintf(stderr, "  %s\n", left[i].c_str());
        if (left.size() > 50) std::fprintf(stderr, "  ...\n");
    }
    if (WIFSIGNALED(status)) {
        ::signal(WTERMSIG(status), SIG_DFL);
        ::raise(WTERMSIG(status));
        return 128 + WTERMSIG(status);
    }
    int const code = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    return code == 0 && !left.empty() ? 1 : code;
}
