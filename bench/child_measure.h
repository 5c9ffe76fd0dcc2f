// Benchmarks that measure in a child: this program started again with
// "--child" and the row's arguments, which prints what it measured as
// "name=number" lines and one "text=..." line.
#ifndef BENCH_CHILD_MEASURE_H
#define BENCH_CHILD_MEASURE_H

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "check.h"

extern char** environ;

namespace benchchild {

// The child's peak resident memory so far.
inline long PeakKiB() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The processor time of the child so far.
inline double CpuSeconds() {
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// What a child measured: numbers by name, and a line of text.
struct SMeasured {
    std::map<std::string, double> numbers;
    std::string text;
    double Number(std::string const& name) const {
        auto found = numbers.find(name);
        return found == numbers.end() ? -1.0 : found->second;
    }
};

// Runs this program again as a child with the arguments, bounded by ten
// minutes of processor time, and reads what it measured from its output.
inline SMeasured InChild(std::vector<std::string> const& args) {
    int ends[2];
    benchCheck(pipe(ends) == 0, "child", "no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    posix_spawn_file_actions_addclose(&actions, ends[1]);
    std::vector<std::string> all = {"/proc/self/exe", "--child"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) argv.push_back(&arg[0]);
    argv.push_back(nullptr);
    // The limit passes to the child through the start.
    rlimit saved;
    getrlimit(RLIMIT_CPU, &saved);
    rlimit const cpu{static_cast<rlim_t>(600), static_cast<rlim_t>(600)};
    setrlimit(RLIMIT_CPU, &cpu);
    std::fflush(nullptr);
    pid_t child = -1;
    int const spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    setrlimit(RLIMIT_CPU, &saved);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    benchCheck(spawned == 0, "child", "no process");
    std::string in;
    char buffer[4096];
    ssize_t n;
    while ((n = read(ends[0], buffer, sizeof(buffer))) != 0) {
        if (n < 0) continue;
        in.append(buffer, static_cast<size_t>(n));
    }
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "child %s %s: %s %d\n", args[0].c_str(), args.size() > 1 ? args[1].c_str() : "",
                     WIFSIGNALED(status) ? "signal" : "exit",
                     WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
        benchCheck(false, "child", "the child did not end well");
    }
    SMeasured measured;
    size_t start = 0;
    while (start < in.size()) {
        size_t end = in.find('\n', start);
        if (end == std::string::npos) end = in.size();
        std::string const line = in.substr(start, end - start);
        start = end + 1;
        size_t const equals = line.find('=');
        if (line.compare(0, 5, "text=") == 0) {
            measured.text = line.substr(5);
        } else if (equals != std::string::npos) {
            measured.numbers[line.substr(0, equals)] = std::stod(line.substr(equals + 1));
        }
    }
    return measured;
}

} // namespace benchchild

#endif
