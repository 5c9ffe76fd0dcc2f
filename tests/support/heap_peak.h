// The peak of the memory the program holds on its heap, for tests that bound
// what a child holds a byte of a file: under a sanitizer its allocator's
// count of the bytes in use, taken at each allocation (resident memory would
// count its quarantine, its shadow and the red zones about each block too);
// without one, the growth of the peak resident memory.
#ifndef TESTS_SUPPORT_HEAP_PEAK_H
#define TESTS_SUPPORT_HEAP_PEAK_H

#include <sys/resource.h>

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizer runtimes' allocator interface (g++ ships no header for it).
extern "C" {
size_t __sanitizer_get_current_allocated_bytes();
int __sanitizer_install_malloc_and_free_hooks(void (*)(void const volatile*, size_t), void (*)(void const volatile*));
}
#define TESTSUPPORT_SANITIZER_HEAP 1
#endif

namespace testsupport {

#ifdef TESTSUPPORT_SANITIZER_HEAP
inline std::atomic<size_t>& HeapPeakBytes() {
    static std::atomic<size_t> peak{0};
    return peak;
}

inline void NoteHeapPeak(void const volatile*, size_t) {
    size_t const now = __sanitizer_get_current_allocated_bytes();
    std::atomic<size_t>& peak = HeapPeakBytes();
    size_t seen = peak.load(std::memory_order_relaxed);
    while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
    }
}

inline void NoteFree(void const volatile*) {}
#endif

inline size_t PeakResidentBytes() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<size_t>(usage.ru_maxrss) * 1024;
}

// Watches the peak from its making on (once in a process: a child's).
class CHeapPeak {
public:
    CHeapPeak() {
#ifdef TESTSUPPORT_SANITIZER_HEAP
        __sanitizer_install_malloc_and_free_hooks(NoteHeapPeak, NoteFree);
        m_before = __sanitizer_get_current_allocated_bytes();
        HeapPeakBytes() = m_before;
#else
        m_before = PeakResidentBytes();
#endif
    }
    CHeapPeak(CHeapPeak const&) = delete;
    CHeapPeak& operator=(CHeapPeak const&) = delete;

    // How far the peak grew since.
    size_t GrownBytes() const {
#ifdef TESTSUPPORT_SANITIZER_HEAP
        size_t const peak = HeapPeakBytes().load();
#else
        size_t const peak = PeakResidentBytes();
#endif
        return peak > m_before ? peak - m_before : 0;
    }

private:
    size_t m_before = 0;
};

} // namespace testsupport

#endif
