// Work run in a child process, with the growth of the child's peak memory
// while it worked.
#ifndef TESTS_SUPPORT_CHILD_RUN_H
#define TESTS_SUPPORT_CHILD_RUN_H

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>

namespace childtest {

struct SChildRun {
    int status;      // the work's answer, or -1 when the child did not end normally
    long growthKiB;  // how far the child's peak memory grew while it worked
};

// Runs the work in a child process and reports its answer (0 to 255) and the
// growth of its peak resident memory.
inline SChildRun RunInChild(std::function<int()> const& work) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {-1, 0};
    std::fflush(nullptr);
    pid_t const child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        rusage usage;
        getrusage(RUSAGE_SELF, &usage);
        long const before = usage.ru_maxrss;
        int const answer = work();
        getrusage(RUSAGE_SELF, &usage);
        long const growth = usage.ru_maxrss - before;
        ssize_t const written = write(pipeEnds[1], &growth, sizeof(growth));
        _exit(written == static_cast<ssize_t>(sizeof(growth)) ? answer : 255);
    }
    close(pipeEnds[1]);
    long growth = 0;
    ssize_t got = 0;
    while (child > 0 && got < static_cast<ssize_t>(sizeof(growth))) {
        ssize_t const n = read(pipeEnds[0], reinterpret_cast<char*>(&growth) + got, sizeof(growth) - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += n;
    }
    close(pipeEnds[0]);
    int status = 0;
    if (child > 0) {
        while (waitpid(child, &status, 0) < 0) {
        }
    }
    bool const ended = child > 0 && WIFEXITED(status) && got == static_cast<ssize_t>(sizeof(growth));
    return {ended ? WEXITSTATUS(status) : -1, growth};
}

} // namespace childtest

#endif
