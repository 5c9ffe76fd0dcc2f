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

// A file of the source tree, such as "tools/langpack/langpack.py": beside
// `sourceFile` (a test's __FILE__, whose tail inside the tree is `sourceTail`)
// when that name is absolute, else in the first folder above the test program
// that holds it (a relative __FILE__ is relative to the build folder, not to
// the folder the test runs in).
inline std::string treeFile(std::string const& relative, std::string const& sourceFile,
                            std::string const& sourceTail) {
    if (!sourceFile.empty() && sourceFile[0] == '/' && sourceFile.size() >= sourceTail.size()) {
        return sourceFile.substr(0, sourceFile.size() - sourceTail.size()) + relative;
    }
    char program[4096];
    ssize_t const length = ::readlink("/proc/self/exe", program, sizeof program - 1);
    std::string folder = length > 0 ? std::string(program, static_cast<size_t>(length)) : std::string();
    while (folder.size() > 1) {
        folder = folder.substr(0, folder.rfind('/'));
        if (folder.empty()) break;
        if (::access((folder + "/" + relative).c_str(), R_OK) == 0) return folder + "/" + relative;
    }
    return relative;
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
    std::string const outPath = scratch + "/program.out";
    std::string const errPath = scratch + "/program.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (std::string const& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int const started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return result;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return result;
    }
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    result.out = readWholeFile(outPath);
    result.err = readWholeFile(errPath);
    ::unlink(outPath.c_str());
    ::unlink(errPath.c_str());
    return result;
}

} // namespace chftest

#endif
