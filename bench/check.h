// Every benchmark checks what it times before it times it: a wrong result
// ends the program with a message that names the row and what was wrong.
#ifndef BENCH_CHECK_H
#define BENCH_CHECK_H

#include <cstdio>
#include <cstdlib>

inline void benchCheck(bool ok, char const* row, char const* what) {
    if (ok) return;
    std::fprintf(stderr, "%s: %s\n", row, what);
    std::fflush(stderr);
    std::abort();
}

#endif
