/*
 * Serves blocks from per-class free lists cut out of chunks, or straight from aligned_alloc when
 * pooling is off, the size is above the largest class or the alignment is above 16. Either way a
 * Header ends where the block begins, and Free reads it to choose the way back. The free lists,
 * the chunk list and the counters share one non-recursive mutex, taken by Allocate, Free and
 * GetStats; the private helpers run with it already held. Pooled blocks return to their class's
 * list, while their chunks stay until the destructor.
 */
#include "engine/physics/detail/BlockPool.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>

namespace physics_detail {
namespace {

constexpr std::size_t kHeaderSize = BlockPool::kAlignment;
constexpr std::size_t kChunkBytes = 64 * 1024;
// Lies outside the class indexes 0 to 29, so Free can tell a system block from a pooled one.
constexpr uint32_t kSystemClass = 0xFFFFu;
// Written into a block's header: a live block, and one back on a free list.
constexpr uint32_t kLive = 0x4C495645u;
constexpr uint32_t kFreed = 0x46524545u;

struct alignas(BlockPool::kAlignment) Header {
    void* systemBlock;  // what the system handed out, for blocks outside the classes
    uint32_t sizeClass;
    uint32_t state;
};
// A block starts kHeaderSize past its slot while HeaderOf steps back one Header, so the two must
// match for the header to land at the slot's start.
static_assert(sizeof(Header) == kHeaderSize);

// Classes: every 16 bytes up to 128, then two a doubling (192, 256, 384, 512, ...), so a block
// wastes at most a third of itself.
constexpr int kFineClasses = 8;
constexpr std::size_t kFineStep = 16;
constexpr std::size_t kFineLimit = kFineClasses * kFineStep;

// Size 0 shares class 0 with 1 to 16 bytes. Above 128, p picks the doubling and threeHalves its
// lower half: 200 gives p = 7, is above 192, and so lands in class 8 + 0 + 1 = 9, the 256-byte
// one.
constexpr int ClassOf(std::size_t size)
{
    if (size <= kFineLimit) return size == 0 ? 0 : int((size + kFineStep - 1) / kFineStep) - 1;
    const int p = int(std::bit_width(size - 1)) - 1;  // 2^p < size <= 2^(p+1)
    const bool threeHalves = size <= (std::size_t(3) << (p - 1));
    return kFineClasses + 2 * (p - 7) + (threeHalves ? 0 : 1);
}

// The largest size a class holds: class 10 has p = 8 and an even offset, so 3 << 7 = 384.
constexpr std::size_t SizeOfClass(int sizeClass)
{
    if (sizeClass < kFineClasses) return std::size_t(sizeClass + 1) * kFineStep;
    const int p = 7 + (sizeClass - kFineClasses) / 2;
    return (sizeClass - kFineClasses) % 2 == 0 ? std::size_t(3) << (p - 1) : std::size_t(1) << (p + 1);
}

static_assert(SizeOfClass(ClassOf(BlockPool::kLargestClass)) == BlockPool::kLargestClass);
// 29 is the last index of _free, which has kClassCount = 30 entries; a larger kLargestClass needs
// a longer array.
static_assert(ClassOf(BlockPool::kLargestClass) == 29);
static_assert(SizeOfClass(ClassOf(129)) == 192 && SizeOfClass(ClassOf(193)) == 256);

Header* HeaderOf(void* block) { return static_cast<Header*>(block) - 1; }

[[noreturn]] void BadFree(const char* what)
{
    std::fprintf(stderr, "BlockPool: %s\n", what);
    std::abort();
}

}  // namespace

std::size_t BlockPool::ClassSize(std::size_t size)
{
    return size > kLargestClass ? size : SizeOfClass(ClassOf(size));
}

BlockPool::BlockPool(bool pooling) : _pooling(pooling) {}

BlockPool::~BlockPool()
{
    while (_chunks) {
        // The link lies inside the chunk, so it is read before the chunk is freed.
        Chunk* next = _chunks->next;
        std::free(_chunks);
        _chunks = next;
    }
}

void* BlockPool::Allocate(std::size_t size, std::size_t alignment)
{
    // The ceiling on size keeps the sum in AllocateFromSystem from wrapping round.
    if (alignment > kLargestAlignment || size > std::numeric_limits<std::size_t>::max() / 2) return nullptr;
    // 0 and 8 become 16, 24 becomes 32; the result stays within kLargestAlignment because that is
    // itself a power of two.
    if (!std::has_single_bit(alignment) || alignment < kAlignment) alignment = std::max(std::bit_ceil(alignment), kAlignment);
    std::lock_guard<std::mutex> hold(_lock);
    void* block = _pooling && size <= kLargestClass && alignment == kAlignment ? AllocateFromClass(ClassOf(size))
                                                                              : AllocateFromSystem(size, alignment);
    if (block) {
        ++_stats.handedOut;
        ++_stats.live;
    }
    return block;
}

void BlockPool::Free(void* block)
{
    if (!block) return;
    std::lock_guard<std::mutex> hold(_lock);
    Header* header = HeaderOf(block);
    if (header->state != kLive) BadFree(header->state == kFreed ? "a block freed twice" : "a block it never handed out");
    --_stats.live;
    if (header->sizeClass == kSystemClass) {
        header->state = 0;
        std::free(header->systemBlock);
        return;
    }
    // sizeClass indexes _free below, so a value out of range has to stop here.
    if (header->sizeClass >= uint32_t(kClassCount)) BadFree("a block it never handed out");
    header->state = kFreed;
    // The link overwrites the block's first bytes, not its header, so the kFreed mark survives on
    // the list.
    auto* slot = static_cast<FreeSlot*>(block);
    slot->next = _free[header->sizeClass];
    _free[header->sizeClass] = slot;
}

BlockPool::Stats BlockPool::GetStats() const
{
    std::lock_guard<std::mutex> hold(_lock);
    return _stats;
}

void* BlockPool::AllocateFromSystem(std::size_t size, std::size_t alignment)
{
    // The header sits just before the block, the block on its alignment: one alignment's worth
    // in front leaves room for both.
    const std::size_t total = (alignment + size + alignment - 1) / alignment * alignment;
    // The total is a multiple of the alignment: size 100 at alignment 64 gives 227 / 64 * 64 =
    // 192, with the block at offset 64 and 128 bytes from there to the end.
    char* system = static_cast<char*>(std::aligned_alloc(alignment, total));
    if (!system) return nullptr;
    ++_stats.systemBlocks;
    void* block = system + alignment;
    *HeaderOf(block) = Header{system, kSystemClass, kLive};
    return block;
}

void* BlockPool::AllocateFromClass(int sizeClass)
{
    if (!_free[sizeClass] && !Refill(sizeClass)) return nullptr;
    FreeSlot* slot = _free[sizeClass];
    _free[sizeClass] = slot->next;
    HeaderOf(slot)->state = kLive;
    return slot;
}

bool BlockPool::Refill(int sizeClass)
{
    const std::size_t slotBytes = kHeaderSize + SizeOfClass(sizeClass);
    // Class 0 gets 65520 / 32 = 2047 slots; a class whose slot is bigger than a chunk gets 0,
    // raised to 1, and so a larger chunk.
    const std::size_t slots = std::max<std::size_t>(1, (kChunkBytes - sizeof(Header)) / slotBytes);
    char* memory = static_cast<char*>(std::aligned_alloc(kAlignment, sizeof(Header) + slots * slotBytes));
    if (!memory) return false;
    ++_stats.systemBlocks;
    // The link sits in a Header-sized space at the front, which keeps the slots behind it on
    // 16-byte boundaries.
    auto* chunk = reinterpret_cast<Chunk*>(memory);
    chunk->next = _chunks;
    _chunks = chunk;
    // Slots go on the list last to first, so the chunk is handed out front to back.
    for (std::size_t i = slots; i-- > 0;) {
        char* block = memory + sizeof(Header) + i * slotBytes + kHeaderSize;
        *HeaderOf(block) = Header{nullptr, uint32_t(sizeClass), kFreed};
        auto* slot = reinterpret_cast<FreeSlot*>(block);
        slot->next = _free[sizeClass];
        _free[sizeClass] = slot;
    }
    return true;
}

}  // namespace physics_detail
