// The particle pool: bursts live out their life under gravity and fade to their end colour; a
// full pool gives the oldest specks' places to new ones; the camera shake dies away and only
// moves a camera the virtual cameras pose.

#include "engine/core/Core.h"
#include "engine/render/Render.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Life 1 and gravity 10 keep the sums simple, and drag and spread are zero. Only alpha differs
// between the two colours, so it alone shows the fade. The launch speed keeps its default.
ParticleBurst Burst(int count)
{
    ParticleBurst b;
    b.position = Vector3(1.0f, 2.0f, 3.0f);
    b.count = count;
    b.color = Vector4(1.0f, 0.5f, 0.0f, 1.0f);
    b.colorEnd = Vector4(1.0f, 0.5f, 0.0f, 0.0f);
    b.life = 1.0f;
    b.gravity = 10.0f;
    b.drag = 0.0f;
    b.spread = 0.0f;
    return b;
}

TEST(ParticlePool, ABurstFallsFadesAndIsGoneAfterItsLife)
{
    ParticlePool pool;
    pool.Emit(Burst(20));
    EXPECT_EQ(pool.Count(), 20);
    // A zero step neither moves nor ages the specks, so they must still be at height 2 with alpha
    // 1.
    pool.Update(0.0f);
    for (int i = 0; i < pool.Count(); ++i) {
        EXPECT_FLOAT_EQ(pool.Instances()[i].centre[1], 2.0f) << "born at the burst";
        EXPECT_FLOAT_EQ(pool.Instances()[i].color[3], 1.0f);
    }
    float highest = 0.0f;
    // Six steps make 0.6 s, short of the 0.7 s before which no speck may die. A linear fade over a
    // full second would leave alpha at 1 - 0.6 = 0.4, under the 0.5 checked below.
    for (int step = 0; step < 6; ++step) pool.Update(0.1f);
    ASSERT_EQ(pool.Count(), 20) << "nobody dies before 70 % of the life";
    for (int i = 0; i < pool.Count(); ++i) {
        const auto& p = pool.Instances()[i];
        highest = std::max(highest, p.centre[1]);
        EXPECT_LT(p.color[3], 0.5f) << "fading towards the end colour";
        EXPECT_GT(p.color[3], 0.0f);
    }
    // Gravity alone pulls a speck down by 0.5 * 10 * 0.6 * 0.6 = 1.8 in this time.
    EXPECT_LT(highest, 2.0f + 1.0f) << "gravity brings them back down";
    // Brings the total to 1.1 s, a step past the life of 1, so rounding in the sum of 0.1 steps
    // cannot keep a speck alive.
    for (int step = 0; step < 5; ++step) pool.Update(0.1f);
    EXPECT_EQ(pool.Count(), 0);
}

TEST(ParticlePool, AFullPoolGivesTheOldestPlacesToANewBurst)
{
    ParticlePool pool;
    ParticleBurst old = Burst(ParticlePool::kCapacity);
    // Long enough that no old speck dies of age here; places can only come free by being taken
    // over.
    old.life = 10.0f;
    pool.Emit(old);
    pool.Update(0.5f);
    ParticleBurst fresh = Burst(10);
    // Far from the old burst at x = 1 and, with no speed or gravity, staying there, so x < -40
    // picks out the new specks.
    fresh.position = Vector3(-50.0f, 0.0f, 0.0f);
    fresh.gravity = 0.0f;
    fresh.speed = 0.0f;
    pool.Emit(fresh);
    pool.Update(0.0f);
    EXPECT_EQ(pool.Count(), ParticlePool::kCapacity);
    int freshOnes = 0;
    for (int i = 0; i < pool.Count(); ++i) freshOnes += pool.Instances()[i].centre[0] < -40.0f ? 1 : 0;
    EXPECT_EQ(freshOnes, 10);
    pool.Emit(Burst(-3));
    pool.Emit(Burst(100000));
    pool.Update(0.0f);
    EXPECT_EQ(pool.Count(), ParticlePool::kCapacity) << "silly counts are clamped";
    pool.Update(-1.0f);
    pool.Clear();
    EXPECT_EQ(pool.Count(), 0);
}

TEST(CameraShake, AKickJoltsALiveCameraAndDiesAway)
{
    ManualClock clock;
    World world(clock);
    world.GetLog().SetConsole(false);
    auto& renderer = world.AddSystem<Renderer>(world);
    GameObject& eye = world.CreateObject("Main Camera");
    eye.AddComponent<Camera>();
    GameObject& shot = world.CreateObject("Shot");
    shot.GetTransform().SetPosition({0.0f, 5.0f, -5.0f});
    // No blend, so the camera goes straight to the shot and later distances measure the shake
    // alone.
    shot.AddComponent<VirtualCamera>().SetBlendTime(0.0f);
    for (int i = 0; i < 3; ++i) {
        clock.Advance(1.0 / 60.0);
        world.RunFrame();
    }
    ASSERT_NEAR(glm::distance(eye.GetTransform().Position(), Vector3(0.0f, 5.0f, -5.0f)), 0.0f, 1e-4f);

    renderer.Shake(0.2f, 0.3f);
    float most = 0.0f;
    for (int i = 0; i < 6; ++i) {
        clock.Advance(1.0 / 60.0);
        world.RunFrame();
        const float off = glm::distance(eye.GetTransform().Position(), Vector3(0.0f, 5.0f, -5.0f));
        // The offset may exceed the strength of 0.2 by half, so up to 0.3 is accepted.
        EXPECT_LE(off, 0.2f * 1.5f);
        EXPECT_NEAR(glm::length(renderer.ShakeOffset()), off, 1e-4f);
        most = std::max(most, off);
    }
    EXPECT_GT(most, 0.02f) << "the jolt shows";
    // Only 0.1 s of the 0.3 s kick has passed. Had this one replaced it, its 5 s would outlast the
    // 20 frames below and the camera would still be off the shot; instead 26 frames, about 0.43 s,
    // see the shake end.
    renderer.Shake(0.01f, 5.0f);  // weaker than what is still running: ignored
    for (int i = 0; i < 20; ++i) {
        clock.Advance(1.0 / 60.0);
        world.RunFrame();
    }
    EXPECT_NEAR(glm::distance(eye.GetTransform().Position(), Vector3(0.0f, 5.0f, -5.0f)), 0.0f, 1e-5f)
        << "back on the shot once it died away";
}

}  // namespace
