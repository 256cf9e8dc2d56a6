#pragma once
// A memory pool for Bullet's allocations. Bullet allocates and frees small blocks while bodies
// touch and separate (collision algorithms, contact manifolds, pair caches); the pool keeps every
// freed block on a free list of its size class and hands it out again, so once a level has been
// played for a while Bullet takes nothing new from the system. Blocks above the largest class, and
// alignments above 16, go to the system each time.
//
// A pass-through pool (pooling off) takes every block from the system and gives it straight back
// on Free, so a memory checker sees each block on its own: use-after-free and overruns stay found.
//
// Every block carries a small header in front of it saying where it came from; Free checks it and
// aborts on a block the pool never handed out or one freed twice. Thread-safe (one lock).

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace physics_detail {

class BlockPool {
public:
    static constexpr std::size_t kAlignment = 16;
    static constexpr std::size_t kLargestClass = 256 * 1024;
    static constexpr std::size_t kLargestAlignment = 4096;

    explicit BlockPool(bool pooling = true);
    ~BlockPool();  // gives the system back every block and chunk it still holds
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // A block of at least `size` bytes aligned to `alignment` (rounded up to a power of two, at
    // least 16). Null when the system has no memory left, and for an alignment above 4096 or a
    // size of half the address space.
    void* Allocate(std::size_t size, std::size_t alignment = kAlignment);
    // Takes back a block from Allocate; null is ignored.
    void Free(void* block);

    struct Stats {
        uint64_t systemBlocks = 0;  // blocks and chunks taken from the system, ever
        uint64_t handedOut = 0;     // Allocate calls answered, ever
        uint64_t live = 0;          // blocks handed out and not yet freed
    };
    Stats GetStats() const;
    bool Pooling() const { return _pooling; }

    // The size a request of `size` bytes is served from: its class, or the size itself above the
    // largest class.
    static std::size_t ClassSize(std::size_t size);

private:
    struct FreeSlot {
        FreeSlot* next;
    };
    struct Chunk {
        Chunk* next;
    };
    static constexpr int kClassCount = 30;

    void* AllocateFromSystem(std::size_t size, std::size_t alignment);
    void* AllocateFromClass(int sizeClass);
    bool Refill(int sizeClass);

    const bool _pooling;
    mutable std::mutex _lock;
    std::array<FreeSlot*, kClassCount> _free{};
    Chunk* _chunks = nullptr;  // linked through their first bytes, so growing allocates nothing else
    Stats _stats;
};

}  // namespace physics_detail
