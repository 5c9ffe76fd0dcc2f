// XML whose document type declares entities that grow tenfold per level and
// uses them in attribute values, a plain text of the same size beside it, and
// the peak memory a reader takes for either, measured in a child process.
#ifndef TESTS_SLV_ENTITYEXPANSION_H
#define TESTS_SLV_ENTITYEXPANSION_H

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>

namespace slvtest {

// A root element and one child whose title names the last entity, behind a
// document type of six entities: a few hundred bytes that expand to 6.4 MB,
// just below where expat gives up.
inline std::string ExpandingXml(std::string const& root, std::string const& child) {
    int const levels = 6;
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE " + root + " [\n";
    text += " <!ENTITY e0 \"" + std::string(64, 'x') + "\">\n";
    for (int level = 1; level < levels; ++level) {
        std::string const previous = "&e" + std::to_string(level - 1) + ";";
        std::string value;
        for (int i = 0; i < 10; ++i) value += previous;
        text += " <!ENTITY e" + std::to_string(level) + " \"" + value + "\">\n";
    }
    text += "]>\n<" + root + " version=\"2\">\n <" + child + " title=\"&e" + std::to_string(levels - 1) + ";\"/>\n</" +
            root + ">\n";
    return text;
}

// The same elements with a plain title, padded to the size.
inline std::string PlainXml(std::string const& root, std::string const& child, size_t size) {
    std::string const head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + " version=\"2\">\n <" + child +
                             " title=\"";
    std::string const tail = "\"/>\n</" + root + ">\n";
    size_t const used = head.size() + tail.size();
    return head + std::string(size > used ? size - used : 0, 'x') + tail;
}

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

} // namespace slvtest

#endif
