// Runs a helper program of the tests (python3, xxd) without a shell.
#ifndef CHF_TESTS_RUN_PROGRAM_H
#define CHF_TESTS_RUN_PROGRAM_H

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace chftest {

// Whether an executable of that name lies on PATH.
inline bool programOnPath(std::string const& name) {
    char const* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (folder.empty()) continue;
        std::string const candidate = folder + "/" + name;
        struct stat info;
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

inline std::string readWholeFile(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct ProgramResult {
    int status = -1;  // the exit code, or -1 when it did not start or end normally
    std::string out;
    std::string err;
};

// Runs args[0] (found on PATH) with the arguments as they are; its output goes
// through files in `scratch`.
inline ProgramResult runProgram(std::vector<std::string> const& args, std::string const& scratch) {
    ProgramResult result;
    // Files of their own: tests running at the same time may share the folder.
    std::string outPath = scratch + "/program.out.XXXXXX";
    std::string errPath = scratch + "/program.err.XXXXXX";
    int const out = ::mkostemp(&outPath[0], O_CLOEXEC);
    int const err = out < 0 ? -1 : ::mkostemp(&errPath[0], O_CLOEXEC);
    if (out < 0 || err < 0) {
        if (out >= 0) {
            ::close(out);
            ::unlink(outPath.c_str());
        }
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, err, 2);
    std::vector<char*> argv;
    for (std::string const& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int const started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out);
    ::close(err);
    if (started == 0) {
        int status = 0;
        pid_t waited;
        do {
            waited = ::waitpid(pid, &status, 0);
        } while (waited < 0 && errno == EINTR);
        if (waited == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
        result.out = readWholeFile(outPath);
        result.err = readWholeFile(errPath);
    }
    ::unlink(outPath.c_str());
    ::unlink(errPath.c_str());
    return result;
}

} // namespace chftest

#endif
