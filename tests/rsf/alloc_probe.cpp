// Replaces the global operator new and delete of this test program (the library
// uses them too) to record the largest request. Every non-aligned form is
// replaced, so that allocation and release always pair.
#include "alloc_probe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> g_Largest{0};

void* allocate(size_t size) {
    size_t seen = g_Largest.load(std::memory_order_relaxed);
    while (size > seen && !g_Largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
    void* p = std::malloc(size ? size : 1);
    return p;
}

} // namespace

namespace rsftest {

void resetLargestAllocation() {
    g_Largest.store(0, std::memory_order_relaxed);
}

size_t largestAllocation() {
    return g_Largest.load(std::memory_order_relaxed);
}

} // namespace rsftest

void* operator new(size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}

void* operator new[](size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}

void* operator new(size_t size, std::nothrow_t const&) noexcept {
    return allocate(size);
}

void* operator new[](size_t size, std::nothrow_t const&) noexcept {
    return allocate(size);
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete[](void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}

void operator delete(void* p, std::nothrow_t const&) noexcept {
    std::free(p);
}

void operator delete[](void* p, std::nothrow_t const&) noexcept {
    std::free(p);
}
