/*
 * Replaces the program's global operator new and delete with versions built on malloc and free,
 * which count requests while a counter is alive on the calling thread. The state is thread-local,
 * so other threads' allocations do not disturb a count.
 */
#include "tests/support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local int gCounting = 0;
thread_local std::size_t gCount = 0;

// Counts before allocating, so a failed request counts too. It must not use operator new itself,
// or it would recurse.
void* Allocate(std::size_t size) {
    if (gCounting > 0) ++gCount;
    // malloc(0) may return null, which would look like a failure here.
    if (size == 0) size = 1;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    if (gCounting > 0) ++gCount;
    const std::size_t a = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment, so 20 bytes at 16 become 32.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
}  // namespace

// Replacing the global allocation functions for the whole test program lets a test count exactly.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
// Turns the exception into null, as nothrow callers expect, and still counts once.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
// Memory from malloc and aligned_alloc both goes back through free, so the forms below can ignore
// size and alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace hl::test {

AllocationCounter::AllocationCounter() {
    gCount = 0;
    ++gCounting;
}

AllocationCounter::~AllocationCounter() { --gCounting; }

std::size_t AllocationCounter::Count() const noexcept { return gCount; }

}  // namespace hl::test
