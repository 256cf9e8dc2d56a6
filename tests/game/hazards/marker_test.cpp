// The hazard marker: what a watcher reads of a hazard (its box, its speed, whether it hurts now)
// and the world's register of markers that planners use instead of walking the scene.

#include "HazardsFixture.h"

#include <optional>

using namespace hazards_test;

namespace {

using HazardMarkerTest = HazardsFixture;

// The tolerance holds for each axis by itself, not for the distance between the two points.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what)
{
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(actual[axis], expected[axis], tolerance) << what << ", axis " << axis;
}

TEST_F(HazardMarkerTest, ShowsTheWorldBoxOfTurnedAndScaledShapes)
{
    WriteFile("scenes/Shapes.json", R"({"objects": [
        {"name": "Box", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 1, 1],
         "components": [{"type": "BoxCollider", "size": [1, 2, 4], "center": [0, 1, 0]},
                        {"type": "HazardMarker", "_kind": "crate"}]},
        {"name": "Log", "position": [0, 5, 0],
         "components": [{"type": "CapsuleCollider", "radius": 0.5, "height": 3, "direction": 0},
                        {"type": "HazardMarker", "_kind": "log"}]},
        {"name": "Trigger", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "HazardMarker"}]}]})");
    ASSERT_NE(scenes->LoadSceneNow("Shapes"), nullptr);
    Frames(1);

    auto* box = Find("Box")->GetComponent<HazardMarker>();
    EXPECT_EQ(box->Kind(), "crate");
    EXPECT_TRUE(box->Armed());
    // A 2x2x4 box turned a quarter about y: 4 along x, 2 along z.
    ExpectNear(box->HalfSize(), Vector3(2.0f, 1.0f, 1.0f), 1e-4f, "half size");
    // The offset (0, 1, 0) lies on the axis of the turn and its y scale is 1, so it is unchanged:
    // (1, 2, 3) + (0, 1, 0) = (1, 3, 3).
    ExpectNear(box->Center(), Vector3(1.0f, 3.0f, 3.0f), 1e-4f, "the collider's centre, not the object's");

    auto* log = Find("Log")->GetComponent<HazardMarker>();
    EXPECT_EQ(log->Kind(), "log");
    // The capsule's height of 3 includes its round ends, so half its length is 1.5 and not 1.5
    // plus the radius. Direction 0 lays it along x.
    ExpectNear(log->HalfSize(), Vector3(1.5f, 0.5f, 0.5f), 1e-4f, "long along its axis, round across");

    auto* trigger = Find("Trigger")->GetComponent<HazardMarker>();
    EXPECT_EQ(trigger->Kind(), "hazard") << "the default kind";
    EXPECT_FALSE(trigger->Armed()) << "a trigger does not hurt by touch";
    // No frame runs before the next check, so the marker has to answer from the collider's present
    // state, not from one noted earlier.
    Find("Box")->GetComponent<Collider>()->SetEnabled(false);
    EXPECT_FALSE(box->Armed());
}

TEST_F(HazardMarkerTest, MovesWithItsBodyOrItsScript)
{
    // Two sources of speed: the ball is a dynamic body moved by gravity, while the blade is
    // kinematic and moved by its script. At 4 units per second the blade covers about 2 of its 20
    // units here, so it does not turn back and its velocity keeps its sign.
    WriteFile("scenes/Movers.json", R"({"objects": [
        {"name": "Ball", "position": [0, 50, 0],
         "components": [{"type": "SphereCollider", "radius": 0.5}, {"type": "Rigidbody"},
                        {"type": "HazardMarker", "_kind": "ball"}]},
        {"name": "Start", "id": "start", "position": [0, 1, 10]},
        {"name": "End", "id": "end", "position": [20, 1, 10]},
        {"name": "Blade", "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true},
            {"type": "PilaView", "_startPosition": "#start", "_endPosition": "#end", "_speed": 4},
            {"type": "HazardMarker", "_kind": "saw"}]}]})");
    ASSERT_NE(scenes->LoadSceneNow("Movers"), nullptr);
    // The first frame runs Start and the other 25 make one physics step of 0.02 s each.
    Frames(26);  // half a second

    auto* ball = Find("Ball")->GetComponent<HazardMarker>();
    // The expected speed is about -4.9. One step of gravity adds about 0.2, so the tolerance of
    // 0.3 allows for a step more or less.
    EXPECT_NEAR(ball->Velocity().y, -9.81f * 0.5f, 0.3f) << "falling for half a second";
    auto* saw = Find("Blade")->GetComponent<HazardMarker>();
    ExpectNear(saw->Velocity(), Vector3(4.0f, 0.0f, 0.0f), 1e-3f, "measured between physics steps");
}

TEST_F(HazardMarkerTest, EachWorldListsItsOwnLiveMarkers)
{
    GameObject& a = world.CreateObject("A");
    GameObject& b = world.CreateObject("B");
    HazardMarker& first = a.AddComponent<HazardMarker>();
    HazardMarker& second = b.AddComponent<HazardMarker>();
    // Comparing vectors also fixes the order: markers are listed in the order they were added.
    EXPECT_EQ(HazardMarker::InWorld(world), (std::vector<HazardMarker*>{&first, &second}));

    ManualClock otherClock;
    World other(otherClock);
    other.GetLog().SetConsole(false);
    HazardMarker& elsewhere = other.CreateObject("C").AddComponent<HazardMarker>();
    EXPECT_EQ(HazardMarker::InWorld(other), (std::vector<HazardMarker*>{&elsewhere}));
    EXPECT_EQ(HazardMarker::InWorld(world).size(), 2u);

    world.Destroy(a);
    Frames(1);
    // The first marker is gone by now, so its reference must not be used any more; the second is
    // unaffected by the removal.
    EXPECT_EQ(HazardMarker::InWorld(world), (std::vector<HazardMarker*>{&second}));
}

TEST_F(HazardMarkerTest, AWorldThatGoesAwayLeavesNoMarkerForTheNextAtItsAddress)
{
    // A World tears its objects down without callbacks; the next World built in the same storage
    // must not be handed the markers that went with it.
    ManualClock otherClock;
    // An optional keeps its value inside itself, so a World built after reset stands at the same
    // address. Two heap allocations would not guarantee that.
    std::optional<World> other;
    other.emplace(otherClock);
    other->GetLog().SetConsole(false);
    other->CreateObject("C").AddComponent<HazardMarker>();
    // Kept for comparison alone; it is not dereferenced after the first World is gone.
    const World* address = &*other;
    other.reset();
    other.emplace(otherClock);
    // Checks the premise of the test: at a different address an empty list would prove nothing
    // about markers left behind.
    ASSERT_EQ(&*other, address);
    EXPECT_TRUE(HazardMarker::InWorld(*other).empty());
}

}  // namespace
