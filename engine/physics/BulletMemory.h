#pragma once
// Where Bullet's memory comes from: one pool for the whole process (engine/physics/detail/
// BlockPool), so the blocks Bullet frees while bodies touch and separate are reused and a running
// level takes no new memory from the system for its physics.
//
// In sanitizer builds (LEGWORK_SANITIZE, LEGWORK_FUZZ) the pool passes every block straight to the
// system and back, so AddressSanitizer still sees use-after-free and overruns inside Bullet.

#include <cstdint>

namespace physics {

// Sends Bullet's allocations to the pool, once per process; later calls do nothing. PhysicsWorld
// calls it before it builds anything of Bullet's. Code that builds Bullet objects without a
// PhysicsWorld calls it first: a block Bullet took from the system before the switch must not be
// freed into the pool.
void RouteBulletMemory();

struct BulletMemoryStats {
    bool routed = false;        // RouteBulletMemory has run
    bool pooling = false;       // false in sanitizer builds: every block goes to the system
    uint64_t systemBlocks = 0;  // blocks and chunks the pool has taken from the system, ever
    uint64_t handedOut = 0;     // blocks handed to Bullet, ever
    uint64_t live = 0;          // blocks Bullet holds now
};
BulletMemoryStats BulletMemory();

}  // namespace physics
