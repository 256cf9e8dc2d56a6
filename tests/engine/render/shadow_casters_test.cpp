// Which shapes go into the shadow map: only those whose shadow can reach what the camera sees, but
// every one of those, even when the shape itself stands out of sight or is thin enough to be cast
// in its least detail.

#include "RenderFixture.h"

#include "engine/render/Frustum.h"

#include <algorithm>

namespace {

// A camera at the origin looking down -z, 90 degrees wide, seeing from 1 to 50 units.
const Frustum kView(glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 50.0f));

struct Sweep {
    const char* what;
    Vector3 from, to;
    float radius;
    bool seen;
};

const Sweep kSweeps[] = {
    {"in front, standing still", {0, 0, -10}, {0, 0, -10}, 1, true},
    {"behind, moving into the view", {0, 0, 5}, {0, 0, -10}, 1, true},
    {"behind, moving away", {0, 0, 5}, {0, 0, 20}, 1, false},
    {"off to the side, moving along it", {-30, 0, -10}, {-30, 0, -20}, 1, false},
    {"across the view from one side to the other", {-40, 0, -10}, {40, 0, -10}, 1, true},
    {"beside the view, reaching into it by its size", {-12, 0, -10}, {-12, 0, -20}, 3, true},
    {"past the far end", {0, 0, -60}, {0, -5, -70}, 1, false},
};

TEST(SweptFrustum, ASphereIsCulledOnlyWhenItsWholePathLiesOutside)
{
    for (const Sweep& s : kSweeps) EXPECT_EQ(kView.IntersectsSwept(s.from, s.to, s.radius), s.seen) << s.what;
}

// The known scene's camera and sun over a wide ground; a spot in view that a caster shades.
class Casters : public RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        if (IsSkipped()) return;
        GameObject& look = world->CreateObject("look");
        look.AddComponent<RenderSettings>().SetFog(false, {0.8f, 0.9f, 1.0f, 1.0f}, 100.0f, 200.0f);
        Shape(PrimitiveShape::Plane, {0, 0, 0}, {8, 1, 8}, {0.6f, 0.6f, 0.6f, 1.0f});
        sun = &MakeSun({45.0f, 30.0f, 0.0f});  // travels down, north and east
        camera = &MakeCamera({0, 6, -9}, {30, 0, 0});
    }
    // The ground where the shadow of a point `height` above `base` falls.
    Vector3 ShadowOf(Vector3 base, float height) const
    {
        Vector3 dir = sun->Direction();
        return base + Vector3(dir.x, 0.0f, dir.z) * (height / -dir.y);
    }
    // The darkest pixel around a point of the picture (a thin shadow may miss the point itself).
    static float Darkest(const Image& image, glm::ivec2 at)
    {
        float darkest = 1.0f;
        for (int y = at.y - 2; y <= at.y + 2; ++y)
            for (int x = at.x - 2; x <= at.x + 2; ++x)
                if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) darkest = std::min(darkest, Brightness(image.At(x, y)));
        return darkest;
    }
    Light* sun = nullptr;
    Camera* camera = nullptr;
};

struct Caster {
    const char* what;
    PrimitiveShape shape;
    Vector3 spot;  // on the ground, in view: where the shadow is looked at
    Vector3 scale;
    float height;  // twice the height of its centre
    float along;   // how high up the point is whose shadow falls on the spot, as a share of height
    bool behindTheCamera;
};

const Caster kCasters[] = {
    {"a box in view", PrimitiveShape::Box, {1, 0, 1}, {1, 2, 1}, 2, 0.7f, false},
    {"a thin pole in view", PrimitiveShape::Capsule, {0, 0, 1}, {0.12f, 1.5f, 0.12f}, 3, 0.6f, false},
    {"a ball high behind the camera", PrimitiveShape::Sphere, {1, 0, 0}, {1.5f, 1.5f, 1.5f}, 24, 0.5f, true},
};

TEST_F(Casters, EveryShapeWhoseShadowFallsInViewCastsIt)
{
    for (const Caster& c : kCasters) {
        SCOPED_TRACE(c.what);
        Vector3 base = c.spot - (ShadowOf(Vector3(0.0f), c.height * c.along));
        Vector3 centre = base + Vector3(0, 0.5f * c.height, 0);
        GameObject& o = Shape(c.shape, centre, c.scale, {0.9f, 0.9f, 0.9f, 1.0f});
        Vector3 forward = camera->GetTransform().Rotation() * Vector3(0, 0, 1);
        EXPECT_EQ(glm::dot(centre - camera->GetTransform().Position(), forward) < 0.0f, c.behindTheCamera);
        glm::ivec2 at = PixelOf(*camera, c.spot);
        ASSERT_TRUE(at.x >= 0 && at.x < kWidth && at.y >= 0 && at.y < kHeight) << "the spot is in view";
        float shaded = Darkest(Frame(), at);
        int casters = renderer->Stats().shadowCasters;
        o.GetComponent<MeshRenderer>()->SetCastShadows(false);
        float lit = Darkest(Frame(), at);
        EXPECT_GT(lit, shaded + 0.1f);
        EXPECT_EQ(renderer->Stats().shadowCasters, casters - 1);
        world->Destroy(o);
        Frame();
    }
}

TEST_F(Casters, AShapeWhoseShadowCannotReachTheViewIsLeftOut)
{
    Frame();
    const int before = renderer->Stats().shadowCasters;
    // Far behind the camera and off to the east: its shadow runs on away from the view.
    Shape(PrimitiveShape::Box, {30, 1, -30}, {1, 2, 1}, {0.9f, 0.9f, 0.9f, 1.0f});
    Frame();
    EXPECT_EQ(renderer->Stats().shadowCasters, before);
}

}  // namespace
