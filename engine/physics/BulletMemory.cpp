#include "engine/physics/BulletMemory.h"

#include "engine/physics/detail/BlockPool.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>

namespace physics {
namespace {

using physics_detail::BlockPool;

// Set by the build: 0 in sanitizer builds.
constexpr bool kPoolBulletMemory = LEGWORK_POOL_BULLET_MEMORY != 0;

std::atomic<bool> routed{false};

// Never destroyed: Bullet objects owned by statics may free their blocks after main returns.
BlockPool& Pool()
{
    static BlockPool* pool = new BlockPool(kPoolBulletMemory);
    return *pool;
}

void* AllocateForBullet(size_t size, int alignment)
{
    return Pool().Allocate(size, alignment > 0 ? size_t(alignment) : BlockPool::kAlignment);
}
void FreeForBullet(void* block) { Pool().Free(block); }

}  // namespace

void RouteBulletMemory()
{
    static const bool once = [] {
        btAlignedAllocSetCustomAligned(AllocateForBullet, FreeForBullet);
        routed.store(true);
        return true;
    }();
    (void)once;
}

BulletMemoryStats BulletMemory()
{
    BulletMemoryStats out;
    out.routed = routed.load();
    const BlockPool::Stats s = Pool().GetStats();
    out.pooling = Pool().Pooling();
    out.systemBlocks = s.systemBlocks;
    out.handedOut = s.handedOut;
    out.live = s.live;
    return out;
}

}  // namespace physics
