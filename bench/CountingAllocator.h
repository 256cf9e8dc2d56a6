/*
 * Sends the replaced forms of operator new through two helpers that raise one shared counter and
 * then call malloc or aligned_alloc; the matching deletes call free. The counter is never reset
 * and frees do not lower it, so a caller reads Count before and after the work and subtracts.
 */
#pragma once
// Counts every heap allocation of the benchmark binary by replacing the global operator new and
// delete. Include it in exactly one file of a benchmark (each bench/<name>.cpp is its own binary).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench_alloc {
inline std::atomic<uint64_t> count{0};

inline void* Allocate(std::size_t size)
{
    // Relaxed order is enough: no increment is lost, and no other data depends on it. Failed
    // requests count too.
    count.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure, so an empty request asks for one
    // byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
inline void* AllocateAligned(std::size_t size, std::align_val_t align)
{
    count.fetch_add(1, std::memory_order_relaxed);
    std::size_t a = static_cast<std::size_t>(align);
    // Rounds up to a multiple of the alignment for aligned_alloc: size 40 at alignment 32 gives 71
    // / 32 * 32 = 64. Size 0 becomes one full alignment.
    std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
    throw std::bad_alloc();
}
inline uint64_t Count() { return count.load(std::memory_order_relaxed); }
}  // namespace bench_alloc

void* operator new(std::size_t size) { return bench_alloc::Allocate(size); }
void* operator new[](std::size_t size) { return bench_alloc::Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // This form must report failure as null, so the helper's exception stops here.
    try {
        return bench_alloc::Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return bench_alloc::Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t a) { return bench_alloc::AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return bench_alloc::AllocateAligned(size, a); }
// free takes blocks from both malloc and aligned_alloc, so size and alignment are ignored.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
