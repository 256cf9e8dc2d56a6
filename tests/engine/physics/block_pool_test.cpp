// The pool behind Bullet's memory: freed blocks come back, alignment holds, blocks never overlap,
// a pass-through pool reuses nothing, and PhysicsWorlds route Bullet through it and give it all
// back.

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/detail/BlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

using physics_detail::BlockPool;

namespace {

// The pointer is turned into an integer first, since % is not defined on pointers.
bool PoolAligned(const void* p, std::size_t alignment) { return reinterpret_cast<std::uintptr_t>(p) % alignment == 0; }

// Sizes on both sides of the class edges, up to past the largest class.
const std::vector<std::size_t> kPoolSizes = {0, 1, 15, 16, 17, 100, 128, 129, 192, 193, 1000, 4096, 70000,
                                         BlockPool::kLargestClass, BlockPool::kLargestClass + 1};

}  // namespace

TEST(BlockPoolTest, FreedBlocksAreHandedOutAgainAndChurnTakesNothingNew)
{
    BlockPool pool;
    // Warm-up: as many of each size alive at once as the churn below will hold.
    std::vector<void*> held;
    for (int round = 0; round < 3; ++round)
        for (std::size_t size : kPoolSizes) held.push_back(pool.Allocate(size));
    for (void* p : held) pool.Free(p);
    // Read after everything is freed, this is the baseline: the pool now holds three blocks of
    // each size, so later rounds of the same shape should raise it no further.
    const uint64_t warm = pool.GetStats().systemBlocks;

    void* first = pool.Allocate(100);
    pool.Free(first);
    // The address returned here is not stored. When the check holds it equals first, so the Free
    // below releases this second handout.
    EXPECT_EQ(pool.Allocate(100), first) << "the block just freed is the one handed out next";
    pool.Free(first);

    for (int frame = 0; frame < 200; ++frame) {
        held.clear();
        // The size above kLargestClass was in the warm-up but is left out here, so the constant
        // count is asked only of sizes that have a class.
        for (int round = 0; round < 3; ++round)
            for (std::size_t size : kPoolSizes)
                if (size <= BlockPool::kLargestClass) held.push_back(pool.Allocate(size));
        for (void* p : held) pool.Free(p);
    }
    EXPECT_EQ(pool.GetStats().systemBlocks, warm);
    EXPECT_EQ(pool.GetStats().live, 0u);
}

TEST(BlockPoolTest, BlocksAreAlignedAndNeverOverlap)
{
    // expected is the alignment the block must really have: a request of 1 still gets 16, and 24,
    // not a power of two, gets 32.
    struct Case {
        bool pooling;
        std::size_t alignment;
        std::size_t expected;
    };
    const Case cases[] = {{true, 1, 16}, {true, 16, 16}, {true, 24, 32}, {true, 64, 64}, {true, 4096, 4096},
                          {false, 16, 16}, {false, 64, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pooling " << c.pooling << ", alignment " << c.alignment);
        BlockPool pool(c.pooling);
        struct Held {
            unsigned char* p;
            std::size_t size;
            unsigned char mark;
        };
        std::vector<Held> held;
        for (int round = 0; round < 4; ++round)
            for (std::size_t size : kPoolSizes) {
                auto* p = static_cast<unsigned char*>(pool.Allocate(size, c.alignment));
                ASSERT_NE(p, nullptr);
                EXPECT_TRUE(PoolAligned(p, c.expected)) << "size " << size;
                // Four rounds of 15 sizes give marks 1 to 60, which fit in a byte without
                // repeating, so a foreign mark betrays an overlap.
                auto mark = static_cast<unsigned char>(held.size() + 1);
                std::memset(p, mark, size);
                held.push_back({p, size, mark});
            }
        // Checking waits until all blocks are filled, because a later block could overwrite an
        // earlier one. Every seventh byte is sampled, and blocks of size 0 have nothing to read.
        for (const Held& h : held)
            for (std::size_t i = 0; i < h.size; i += 7) ASSERT_EQ(h.p[i], h.mark) << "size " << h.size << " at " << i;
        for (const Held& h : held) pool.Free(h.p);
        EXPECT_EQ(pool.GetStats().live, 0u);
    }
}

TEST(BlockPoolTest, ClassSizesHoldTheRequestAndWasteAtMostAThird)
{
    // Every size up to 4096 is tried, then every 97th. That stride can step over kLargestClass
    // itself, hence the separate check after the loop.
    for (std::size_t size = 1; size <= BlockPool::kLargestClass; size += size < 4096 ? 1 : 97) {
        const std::size_t c = BlockPool::ClassSize(size);
        ASSERT_GE(c, size);
        ASSERT_EQ(c % BlockPool::kAlignment, 0u) << size;
        // An excess of half the request is a third of the block: 200 bytes may get at most 300,
        // wasting 100. Small sizes may instead lose up to 15 bytes to rounding, as 17 does when it
        // becomes 32.
        ASSERT_LE(c, size < 128 ? size + 15 : size + size / 2) << size;
    }
    EXPECT_EQ(BlockPool::ClassSize(BlockPool::kLargestClass), BlockPool::kLargestClass);
    EXPECT_EQ(BlockPool::ClassSize(BlockPool::kLargestClass + 5), BlockPool::kLargestClass + 5) << "served as asked";
}

TEST(BlockPoolTest, PassThroughTakesEveryBlockFromTheSystem)
{
    BlockPool pool(false);
    // Each block is freed before the next is asked for, so a reusing pool could serve all ten from
    // one. Ten system blocks show that none came back.
    for (int i = 0; i < 10; ++i) pool.Free(pool.Allocate(32));
    EXPECT_EQ(pool.GetStats().systemBlocks, 10u);
    EXPECT_EQ(pool.GetStats().handedOut, 10u);
}

TEST(BlockPoolTest, RefusesWhatItCannotServe)
{
    BlockPool pool;
    EXPECT_EQ(pool.Allocate(16, 8192), nullptr);
    // This is the largest size_t, so anything added to it for rounding or bookkeeping would wrap
    // round to a small number.
    EXPECT_EQ(pool.Allocate(std::size_t(-1)), nullptr);
    EXPECT_EQ(pool.GetStats().live, 0u);
    pool.Free(nullptr);
}

TEST(BlockPoolDeathTest, FreeingABlockTwiceStopsTheProgram)
{
    BlockPool pool;
    void* p = pool.Allocate(64);
    pool.Free(p);
    // The statement runs in a child process, so its abort does not end the test run. The text is
    // matched against what the child writes to stderr.
    EXPECT_DEATH(pool.Free(p), "freed twice");
}

TEST(BulletMemoryTest, WorldsRouteBulletThroughThePoolAndGiveEveryBlockBack)
{
    // The count is not tied to one world, so the test compares with this starting value instead of
    // zero.
    const uint64_t liveBefore = physics::BulletMemory().live;
    {
        // Locals are destroyed in reverse order, so the worlds go before the clock they were built
        // with.
        ManualClock clock;
        std::vector<std::unique_ptr<World>> worlds;
        for (int i = 0; i < 3; ++i) {
            worlds.push_back(std::make_unique<World>(clock));
            World& world = *worlds.back();
            world.GetLog().SetConsole(false);
            world.AddSystem<PhysicsWorld>();
            GameObject& box = world.CreateObject("Box");
            box.AddComponent<BoxCollider>();
            box.AddComponent<Rigidbody>();
            world.RunFrame();
        }
        const physics::BulletMemoryStats during = physics::BulletMemory();
        EXPECT_TRUE(during.routed);
        EXPECT_GT(during.live, liveBefore) << "the worlds' Bullet objects come from the pool";
        clock.Advance(Time::kFixedDeltaTime);
        for (auto& world : worlds) world->RunFrame();
    }
    // The inner scope has closed and destroyed the worlds, so whatever they took must be back by
    // now.
    EXPECT_EQ(physics::BulletMemory().live, liveBefore);
}
