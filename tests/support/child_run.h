// Work run in a child process, with the growth of the child's peak memory
// and the processor time it took while it worked.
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
    int status;         // the work's answer, or -1 when the child did not end normally
    long growthKiB;     // how far the child's peak memory grew while it worked
    double cpuSeconds;  // user and system time the work took
};

inline double CpuSecondsOf(rusage const& usage) {
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the work in a child process and reports its answer (0 to 255), the
// growth of its peak resident memory and its processor time.
inline SChildRun RunInChild(std::function<int()> const& work) {
    struct SMeasured {
        long growth;
        double cpu;
    };
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {-1, 0, 0};
    std::fflush(nullptr);
    pid_t const child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        rusage usage;
        getrusage(RUSAGE_SELF, &usage);
        long const before = usage.ru_maxrss;
        double const cpuBefore = CpuSecondsOf(usage);
        int const answer = work();
        getrusage(RUSAGE_SELF, &usage);
        SMeasured const measured = {usage.ru_maxrss - before, CpuSecondsOf(usage) - cpuBefore};
        ssize_t const written = write(pipeEnds[1], &measured, sizeof(measured));
        _exit(written == static_cast<ssize_t>(sizeof(measured)) ? answer : 255);
    }
    close(pipeEnds[1]);
    SMeasured measured = {0, 0};
    ssize_t got = 0;
    while (child > 0 && got < static_cast<ssize_t>(sizeof(measured))) {
        ssize_t const n = read(pipeEnds[0], reinterpret_cast<char*>(&measured) + got, sizeof(measured) - got);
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
    bool const ended = child > 0 && WIFEXITED(status) && got == static_cast<ssize_t>(sizeof(measured));
    return {ended ? WEXITSTATUS(status) : -1, measured.growth, measured.cpu};
}

} // namespace childtest

#endif
