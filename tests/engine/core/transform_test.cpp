// Transform math through a hierarchy: world and local values round trip, rotations apply in the
// order Z, X, Y, the matrices agree with the point transforms, and re-parenting keeps the world
// pose unless told not to.

#include "tests/engine/core/CoreFixture.h"

#include <glm/gtx/string_cast.hpp>

namespace {

// Absolute tolerance for each component. Checks that go through several matrices or use large
// coordinates pass a looser one.
constexpr float kEps = 1e-4f;

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float eps = kEps)
{
    // Every component must lie within eps on its own. A NaN compares false, so it ends in the
    // failure below and cannot slip through.
    if (glm::all(glm::lessThanEqual(glm::abs(a - b), Vector3(eps)))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << glm::to_string(a) << " vs " << glm::to_string(b);
}

// Same rotation (q and -q are the same rotation).
::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b)
{
    // Compares by the angle between the two, in degrees, because comparing components would reject
    // q against -q.
    if (math::Angle(a, b) < 0.01f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << glm::to_string(a) << " vs " << glm::to_string(b) << ", "
                                         << math::Angle(a, b) << " degrees apart";
}

}  // namespace

// Each test gets a fresh three-level chain. Middle's uneven scale above a turned Leaf makes the
// world matrix skewed, so a shortcut that holds only for uniform scale shows up in the tests that
// use Leaf.
class TransformTest : public CoreFixture {
protected:
    // Root (moved, turned, scaled 2) > Middle (moved, tilted, scaled 0.5, 1, 3) > Leaf.
    void SetUp() override
    {
        // Parents come first, since each child is given its parent on creation. The pointers are
        // plain views of objects made by the world; the fixture never deletes them.
        root = &world.CreateObject("Root");
        middle = &world.CreateObject("Middle", root);
        leaf = &world.CreateObject("Leaf", middle);
        root->GetTransform().SetLocalPosition({1, 2, 3});
        root->GetTransform().SetLocalRotation(math::Euler(0, 90, 0));
        root->GetTransform().SetLocalScale(Vector3(2.0f));
        middle->GetTransform().SetLocalPosition({0, 1, -2});
        middle->GetTransform().SetLocalRotation(math::Euler(30, -45, 10));
        middle->GetTransform().SetLocalScale({0.5f, 1.0f, 3.0f});
        leaf->GetTransform().SetLocalPosition({4, -1, 0.5f});
        leaf->GetTransform().SetLocalRotation(math::Euler(-20, 15, 70));
    }
    GameObject* root = nullptr;
    GameObject* middle = nullptr;
    GameObject* leaf = nullptr;
};

TEST_F(TransformTest, AKnownChainGivesTheExpectedWorldValues)
{
    Transform& r = root->GetTransform();
    // Scale, then rotate (90 degrees about Y takes +X to -Z), then move.
    EXPECT_TRUE(Near(r.TransformPoint({1, 0, 0}), {1, 2, 1}));
    // A direction takes only the rotation: Root's scale of 2 and its position leave the length at
    // 1.
    EXPECT_TRUE(Near(r.TransformDirection({1, 0, 0}), {0, 0, -1}));
    // Middle's position: Root maps (0, 1, -2) through scale 2 and the turn.
    EXPECT_TRUE(Near(middle->GetTransform().Position(), Vector3(1, 2, 3) + Vector3(-4, 2, 0)));
    // Root's scale is uniform, so the factors multiply axis by axis: 2 * (0.5, 1, 3) = (1, 2, 6).
    EXPECT_TRUE(Near(middle->GetTransform().LossyScale(), {1.0f, 2.0f, 6.0f}));
    // The parent's rotation stands on the left, so the child's own turn is applied first.
    EXPECT_TRUE(SameRotation(middle->GetTransform().Rotation(), math::Euler(0, 90, 0) * math::Euler(30, -45, 10)));
}

TEST_F(TransformTest, WorldAndLocalValuesRoundTrip)
{
    Transform& t = leaf->GetTransform();
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {-3, 2.5f, 7}, {100, -50, 0.25f}};
    for (const Vector3& p : points) {
        // The inverse is checked from both sides, local to world and back, then world to local and
        // back.
        EXPECT_TRUE(Near(t.InverseTransformPoint(t.TransformPoint(p)), p, 1e-3f));
        EXPECT_TRUE(Near(t.TransformPoint(t.InverseTransformPoint(p)), p, 1e-3f));
        EXPECT_TRUE(Near(t.InverseTransformDirection(t.TransformDirection(p)), p, 1e-3f));
        // With w = 1 the matrix also applies its translation, which makes it comparable with
        // TransformPoint.
        Vector4 viaMatrix = t.LocalToWorldMatrix() * Vector4(p, 1.0f);
        EXPECT_TRUE(Near(Vector3(viaMatrix), t.TransformPoint(p), 1e-3f));
    }

    // Leaf sits under two scaled and turned parents, so a world position has to be converted into
    // a local one before it can read back unchanged.
    t.SetPosition({5, -6, 7});
    EXPECT_TRUE(Near(t.Position(), {5, -6, 7}, 1e-3f));
    Quaternion q = math::Euler(10, 200, -30);
    t.SetRotation(q);
    EXPECT_TRUE(SameRotation(t.Rotation(), q));
    EXPECT_TRUE(Near(t.Position(), {5, -6, 7}, 1e-3f)) << "turning does not move";
    EXPECT_TRUE(Near(t.Forward(), q * Vector3(0, 0, 1)));

    // The offset is along world axes: (5, -6, 7) becomes (6, -5, 8) although Leaf is turned by q
    // at this point.
    t.Translate({1, 1, 1});
    EXPECT_TRUE(Near(t.Position(), {6, -5, 8}, 1e-3f));
}

TEST_F(TransformTest, EulerAnglesApplyZThenXThenY)
{
    struct Case {
        Vector3 euler;
        Vector3 in;
        Vector3 out;
    };
    // The last three cases tell the orders apart. With Y before X, (90, 90, 0) would send +Z to
    // (1, 0, 0); with X before Z, (90, 0, 90) would send +X to (0, 1, 0); with Y before Z, (0, 90,
    // 90) would send +X to (0, 0, -1).
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // yaw right
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // pitch down
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // roll
        {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},  // X before Y: pitched down, the yaw changes nothing
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},   // Z before X: rolled up, then pitched forward
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},   // Z before Y
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(glm::to_string(c.euler));
        EXPECT_TRUE(Near(math::Euler(c.euler) * c.in, c.out));
    }
}

TEST_F(TransformTest, EulerAnglesReadBackInTheRangeZeroTo360)
{
    const Vector3 angles[] = {{10, 20, 30}, {-10, -20, -30}, {45, 350, 180}, {80, 0, 0}, {0, 720, 0}};
    for (const Vector3& a : angles) {
        SCOPED_TRACE(glm::to_string(a));
        Vector3 read = math::EulerAngles(math::Euler(a));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(read[i], 0.0f);
            EXPECT_LT(read[i], 360.0f);
        }
        // Compares rotations and not angles, because several triples describe one rotation: -10
        // may read as 350, and 720 as 0.
        EXPECT_TRUE(SameRotation(math::Euler(read), math::Euler(a)));
    }
    Transform& t = leaf->GetTransform();
    // Pitch stays within 90 degrees of level here, so these triples read back as the same numbers,
    // with -15 turned into 345.
    t.SetEulerAngles({15, 250, 5});
    EXPECT_TRUE(Near(t.EulerAngles(), {15, 250, 5}, 1e-2f));
    t.SetLocalEulerAngles({-15, 0, 0});
    EXPECT_TRUE(Near(t.LocalEulerAngles(), {345, 0, 0}, 1e-2f));
}

TEST_F(TransformTest, ReParentingKeepsTheWorldPoseUnlessToldOtherwise)
{
    GameObject& other = world.CreateObject("Other");
    other.GetTransform().SetLocalPosition({-7, 0, 2});
    other.GetTransform().SetLocalRotation(math::Euler(0, -60, 20));
    other.GetTransform().SetLocalScale(Vector3(4.0f));

    GameObject& moved = world.CreateObject("Moved", root);
    moved.GetTransform().SetLocalPosition({1, 1, 1});
    moved.GetTransform().SetLocalRotation(math::Euler(5, 6, 7));
    Transform& t = moved.GetTransform();
    // The pose is taken once, before the loop, so an error that builds up over several moves is
    // caught too.
    Vector3 position = t.Position();
    Quaternion rotation = t.Rotation();
    Vector3 scale = t.LossyScale();

    // The cast gives all list entries one type; a bare nullptr would stop the compiler from
    // deducing it. The list ends at root because the checks after the loop start from there.
    for (GameObject* parent : {&other, static_cast<GameObject*>(nullptr), leaf, root}) {
        SCOPED_TRACE(parent ? parent->Name() : "no parent");
        moved.SetParent(parent);
        EXPECT_EQ(moved.Parent(), parent);
        EXPECT_TRUE(Near(t.Position(), position, 1e-3f));
        EXPECT_TRUE(SameRotation(t.Rotation(), rotation));
        if (parent != leaf) {  // under leaf the chain's scale is not uniform, so only lossy
            EXPECT_TRUE(Near(t.LossyScale(), scale, 1e-3f));
        }
    }

    Vector3 local = t.LocalPosition();
    // With false the local values are kept, so the world pose changes with the new parent.
    moved.SetParent(&other, false);
    EXPECT_TRUE(Near(t.LocalPosition(), local)) << "without keeping the pose the local values stay";
    // A new child goes to the end of the list, and the old parent must drop it.
    EXPECT_EQ(other.Children().back(), &moved);
    EXPECT_TRUE(root->Children().end() == std::find(root->Children().begin(), root->Children().end(), &moved));
}

TEST_F(TransformTest, AParentCannotBecomeItsOwnDescendant)
{
    Vector3 leafPosition = leaf->GetTransform().Position();
    // Leaf is Root's grandchild, so this would close a loop. The call is ignored and changes
    // neither the links nor the pose; the same goes for an object made its own parent.
    root->SetParent(leaf);
    EXPECT_EQ(root->Parent(), nullptr);
    middle->SetParent(middle);
    EXPECT_EQ(middle->Parent(), root);
    EXPECT_EQ(root->Children().size(), 1u);
    EXPECT_TRUE(Near(leaf->GetTransform().Position(), leafPosition));
}

TEST_F(TransformTest, LookAtTurnsForwardTowardsTheTarget)
{
    Transform& t = leaf->GetTransform();
    // Straight up and down are the awkward ones: there the usual up vector is no help.
    const Vector3 directions[] = {{1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {-3, -4, 5}};
    // The turn left by one direction is the start of the next. The factor 3 shows that the
    // distance to the target does not matter.
    for (const Vector3& d : directions) {
        t.LookAt(t.Position() + d * 3.0f);
        EXPECT_TRUE(Near(t.Forward(), math::Normalized(d), 1e-3f)) << glm::to_string(d);
    }
}
