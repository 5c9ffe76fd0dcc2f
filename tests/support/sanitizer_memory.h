// What a sanitizer adds to the resident memory of a process beyond what the
// program holds, for tests that bound a child's peak memory.
#ifndef TESTS_SUPPORT_SANITIZER_MEMORY_H
#define TESTS_SUPPORT_SANITIZER_MEMORY_H

#include <cstdlib>
#include <cstring>

namespace sanitizertest {

// AddressSanitizer keeps the blocks freed last in its quarantine
// (quarantine_size_mb of ASAN_OPTIONS, 256 MiB unless set) before it gives
// their memory back: a picture decoded and then copied into a bitmap leaves
// its decoded copy there. 0 without it.
inline long QuarantineKiB() {
#if defined(__SANITIZE_ADDRESS__)
    long quarantineMiB = 256;
    if (char const* options = std::getenv("ASAN_OPTIONS")) {
        char const* const name = "quarantine_size_mb=";
        if (char const* at = std::strstr(options, name)) {
            long const set = std::atol(at + std::strlen(name));
            if (set >= 0) quarantineMiB = set;
        }
    }
    return quarantineMiB * 1024;
#else
    return 0;
#endif
}

} // namespace sanitizertest

#endif
