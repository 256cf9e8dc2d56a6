// The autoplayer's map of the ground: what it answers about gaps, steps, walls and loose bodies,
// and that it looks down once per place of fixed ground but again at bodies, which move.

#include "PhysicsFixture.h"

#include "game/autoplay/GroundMap.h"

namespace {

class GroundMapTest : public PhysicsFixture {
protected:
    GroundMap map;
    double now = 0.0;

    GroundMap::Footing FootingAt(float x, float z, float referenceY, float* groundY = nullptr)
    {
        float y = -100.0f;
        GroundMap::Footing f = map.FootingAt(physics, Vector3(x, 0.0f, z), referenceY, now, y);
        if (groundY) *groundY = y;
        return f;
    }
    bool Walkable(float x, float z, float referenceY, float* groundY = nullptr)
    {
        return FootingAt(x, z, referenceY, groundY) == GroundMap::Footing::Ground;
    }

    // A static slab from x0 to x1 (z from -5 to 5) whose top is at `top`.
    void Slab(const std::string& name, float x0, float x1, float top)
    {
        GameObject& g = Make(name, Vector3((x0 + x1) * 0.5f, top - 0.5f, 0.0f));
        g.AddComponent<BoxCollider>().SetSize(Vector3(x1 - x0, 1.0f, 10.0f));
    }
};

TEST_F(GroundMapTest, AnswersGapsStepsWallsAndLooseBodies)
{
    Slab("Floor", -10.0f, 0.0f, 0.0f);  // then a gap from 0 to 2
    Slab("Step", 2.0f, 4.0f, 0.5f);
    Slab("Wall", 4.0f, 6.0f, 1.3f);
    Slab("Pit", 6.0f, 8.0f, -2.0f);
    Box("Crate", Vector3(-5.0f, 0.5f, 0.0f)).SetUseGravity(false);
    Step();

    using Footing = GroundMap::Footing;
    struct Case {
        float x;
        float referenceY;
        Footing footing;
        float groundY;
        const char* what;
    };
    const Case cases[] = {
        {-2.0f, 0.0f, Footing::Ground, 0.0f, "the floor"},
        {1.0f, 0.0f, Footing::None, 0.0f, "the gap"},
        {3.0f, 0.0f, Footing::Ground, 0.5f, "a step up"},
        {5.0f, 0.0f, Footing::None, 0.0f, "a wall"},
        {7.0f, 0.0f, Footing::None, 0.0f, "too deep a drop"},
        // Its top is 1 m up, a wall if it were fixed; what it lies on is taken to be the floor.
        {-5.0f, 0.0f, Footing::Loose, 0.0f, "a loose crate lying there"},
        {-5.0f, 0.2f, Footing::Loose, 0.2f, "the loose crate, from a little higher"},
    };
    for (const Case& c : cases) {
        float y = -100.0f;
        EXPECT_EQ(FootingAt(c.x, 0.0f, c.referenceY, &y), c.footing) << c.what;
        if (c.footing != Footing::None) {
            EXPECT_NEAR(y, c.groundY, 1e-3f) << c.what;
        }
    }
    // Standing on the step, the wall is a step up.
    EXPECT_TRUE(Walkable(5.0f, 0.0f, 0.8f));
}

TEST_F(GroundMapTest, LooksOnceAtFixedGroundButAgainAtBodiesOnceTheirAnswerIsOld)
{
    Slab("Floor", -10.0f, 10.0f, 0.0f);
    Rigidbody& platform = Box("Platform", Vector3(5.0f, 0.2f, 3.0f), true, 1.0f);
    Step();

    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Walkable(1.0f, 1.0f, 0.0f));
    EXPECT_TRUE(Walkable(1.01f, 1.02f, 0.05f)) << "the same cell and height band";
    EXPECT_EQ(map.RaysCast(), 1);

    EXPECT_TRUE(Walkable(5.0f, 3.0f, 0.0f)) << "onto the kinematic platform";
    EXPECT_TRUE(Walkable(5.0f, 3.0f, 0.0f));
    EXPECT_EQ(map.RaysCast(), 2) << "a fresh answer is trusted";

    platform.GetGameObject().GetTransform().SetPosition(Vector3(20.0f, 0.2f, 20.0f));
    Step();
    now += 1.0;
    float y = 1.0f;
    EXPECT_TRUE(Walkable(5.0f, 3.0f, 0.0f, &y));
    EXPECT_NEAR(y, 0.0f, 1e-3f) << "the platform has gone: the floor again";
    EXPECT_EQ(map.RaysCast(), 3);

    map.Clear();
    EXPECT_TRUE(Walkable(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(map.RaysCast(), 4) << "forgotten after a clear";
}

}  // namespace
