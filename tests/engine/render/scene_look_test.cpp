#include "RenderFixture.h"

#include <epoxy/gl.h>

#include <cmath>
#include <string>

namespace {

// A grey ground, a white box standing on it, the sun high in the south-west behind the camera's
// left shoulder and a camera looking down at the box from the south.
class KnownScene : public RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        if (IsSkipped()) return;
        GameObject& look = world->CreateObject("look");
        settings = &look.AddComponent<RenderSettings>();
        settings->SetSky(kSkyTop, kSkyBottom);
        settings->SetFog(false, kSkyBottom, 100.0f, 200.0f);
        Shape(PrimitiveShape::Plane, {0, 0, 0}, {4, 1, 4}, {0.6f, 0.6f, 0.6f, 1.0f});
        box = &Shape(PrimitiveShape::Box, {0, 1, 0}, {1, 2, 1}, {0.9f, 0.9f, 0.9f, 1.0f});
        sun = &MakeSun({45.0f, 30.0f, 0.0f});  // travels down, north and east
        camera = &MakeCamera({0, 6, -9}, {30, 0, 0});
    }

    const Vector4 kSkyTop{0.1f, 0.3f, 0.9f, 1.0f};
    const Vector4 kSkyBottom{0.8f, 0.9f, 1.0f, 1.0f};
    // The lit scene's checks, on whatever context the fixture opened; the picture is kept.
    void CheckSunShadowAndHorizon(const char* pictureName);

    RenderSettings* settings = nullptr;
    GameObject* box = nullptr;
    Light* sun = nullptr;
    Camera* camera = nullptr;
};

TEST_F(KnownScene, SunlitGroundIsBrighterThanTheShadowAndTheHorizonIsAtTheTop)
{
    CheckSunShadowAndHorizon("render-known-scene.png");
}

// The same shaders on OpenGL ES 3.0, whose GLSL is stricter.
class KnownSceneOnGles : public KnownScene {
protected:
    bool UseGles() const override { return true; }
};

TEST_F(KnownSceneOnGles, LooksTheSame)
{
    ASSERT_FALSE(epoxy_is_desktop_gl()) << "asked for OpenGL ES";
    CheckSunShadowAndHorizon("render-known-scene-gles.png");
}

void KnownScene::CheckSunShadowAndHorizon(const char* pictureName)
{
    Image image = Frame();
    ASSERT_FALSE(image.Empty());
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    SavePng(image, std::string(LEGWORK_BINARY_DIR) + "/" + pictureName, world->GetLog());

    // The shadow falls north-east of the box, away from the sun.
    Vector3 dir = sun->Direction();
    Vector3 shadowSpot = Vector3(0, 1.2f, 0) + dir * (1.2f / -dir.y);
    Vector3 sunlitSpot = {-1.5f, 0.0f, -1.5f};
    Rgba8 shadowed = image.At(PixelOf(*camera, shadowSpot).x, PixelOf(*camera, shadowSpot).y);
    Rgba8 sunlit = image.At(PixelOf(*camera, sunlitSpot).x, PixelOf(*camera, sunlitSpot).y);
    EXPECT_GT(Brightness(sunlit), Brightness(shadowed) + 0.15f);

    // The box's top faces the sun more than its south side does.
    glm::ivec2 top = PixelOf(*camera, {0.0f, 2.0f, 0.1f});
    EXPECT_GT(Brightness(image.At(top.x, top.y)), Brightness(shadowed));

    // The camera looks 30 degrees down, so its top row is the horizon: the sky's lower colour.
    Rgba8 horizon = image.At(kWidth / 2, 0);
    EXPECT_NEAR(horizon.r, kSkyBottom.r * 255, 12);
    EXPECT_NEAR(horizon.b, kSkyBottom.b * 255, 12);
}

TEST_F(KnownScene, TheSkyGoesFromItsLowerColourAtTheHorizonToItsUpperColourAbove)
{
    camera->GetTransform().SetEulerAngles({-40, 0, 0});  // looking up: the top row is 70 degrees up
    Image image = Frame();
    Rgba8 high = image.At(kWidth / 2, 0);
    EXPECT_NEAR(high.r, kSkyTop.r * 255, 12);
    EXPECT_NEAR(high.g, kSkyTop.g * 255, 12);
    EXPECT_NEAR(high.b, kSkyTop.b * 255, 12);
    EXPECT_EQ(high.a, 255);
    Rgba8 low = image.At(kWidth / 2, kHeight - 1);  // 10 degrees up
    EXPECT_GT(low.r, high.r + 40);
}

TEST_F(KnownScene, ShadowsGoAwayWithTheLightsSwitch)
{
    Vector3 dir = sun->Direction();
    Vector3 shadowSpot = Vector3(0, 1.2f, 0) + dir * (1.2f / -dir.y);
    glm::ivec2 at = PixelOf(*camera, shadowSpot);
    float withShadow = Brightness(Frame().At(at.x, at.y));
    sun->SetShadows(false);
    float without = Brightness(Frame().At(at.x, at.y));
    EXPECT_GT(without, withShadow + 0.15f);
}

TEST_F(KnownScene, FogFadesFarShapesIntoTheFogColour)
{
    settings->SetFog(true, {1.0f, 0.0f, 1.0f, 1.0f}, 1.0f, 2.0f);  // everything past 2 units is magenta
    Rgba8 c = Frame().At(PixelOf(*camera, {0, 2, 0}).x, PixelOf(*camera, {0, 2, 0}).y);
    EXPECT_GT(c.r, 240);
    EXPECT_LT(c.g, 15);
    EXPECT_GT(c.b, 240);
}

TEST_F(KnownScene, TheCameraSeesOnlyTheLayersInItsMask)
{
    box->SetLayer(5);
    glm::ivec2 at = PixelOf(*camera, {0, 1.5f, -0.5f});  // the box's south face
    Rgba8 seen = Frame().At(at.x, at.y);
    camera->SetCullingMask(~(1 << 5));
    Rgba8 hidden = Frame().At(at.x, at.y);
    box->SetActive(false);
    camera->SetCullingMask(-1);
    Rgba8 without = Frame().At(at.x, at.y);
    EXPECT_NE(seen, hidden);
    EXPECT_EQ(hidden, without);
}

TEST_F(KnownScene, SeeThroughShapesBlendWithWhatIsBehind)
{
    glm::ivec2 at = PixelOf(*camera, {0, 1.5f, -0.5f});
    Shape(PrimitiveShape::Box, {0, 1.5f, -2.0f}, Vector3(1.2f), {1, 0, 0, 0.5f});
    Rgba8 c = Frame().At(at.x, at.y);
    EXPECT_GT(c.r, c.g + 40);  // red on top
    EXPECT_GT(c.g, 60);        // the white box shows through
}

TEST_F(KnownScene, EmissiveShapesGlowInTheShade)
{
    sun->SetIntensity(0.0f);
    settings->SetAmbientColor({0, 0, 0, 1});
    glm::ivec2 at = PixelOf(*camera, {0, 1.5f, -0.5f});
    Rgba8 dark = Frame().At(at.x, at.y);
    box->GetComponent<MeshRenderer>()->SetEmissive({0, 0.8f, 0, 1});
    Rgba8 glowing = Frame().At(at.x, at.y);
    EXPECT_LT(Brightness(dark), 0.2f);
    EXPECT_GT(glowing.g, 180);
}

// The ground's blocks (wide, flat and level) carry light kerbs along their long sides, with a
// darker line inside; other boxes stay plain. Seen from straight above a block's long side, near
// or (narrowly framed, so the kerb is as wide on screen) from past the shadows' reach.
TEST_F(KnownScene, OnlyTheGroundsBlocksHaveKerbs)
{
    struct Case {
        const char* what;
        Vector3 scale;
        float above;  // the camera's height over the block
        bool kerbs;
    };
    const Case cases[] = {
        {"a ground block", {4.0f, 0.2f, 6.0f}, 2.4f, true},
        {"a ground block past the shadows' reach", {4.0f, 0.2f, 6.0f}, 40.0f, true},
        {"a thick block", {4.0f, 1.0f, 6.0f}, 2.4f, false},
        {"a narrow block", {2.0f, 0.2f, 6.0f}, 2.4f, false},
    };
    sun->SetShadowDistance(10.0f);
    const float fieldOfView = camera->BaseFieldOfView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float halfWidth = c.scale.x * 0.5f, top = c.scale.y;
        const float z = -6.0f;
        GameObject& block = Shape(PrimitiveShape::Box, {0, top * 0.5f, z}, c.scale, {0.6f, 0.6f, 0.6f, 1.0f});
        camera->GetTransform().SetPosition({halfWidth - 0.2f, top + c.above, z});
        camera->GetTransform().SetEulerAngles({90, 0, 0});
        const float halfTan = std::tan(0.5f * fieldOfView * math::kDeg2Rad) * 2.4f / c.above;
        camera->SetFieldOfView(2.0f * std::atan(halfTan) / math::kDeg2Rad);
        Image image = Frame();
        glm::ivec2 kerb = PixelOf(*camera, {halfWidth - 0.1f, top, z});
        glm::ivec2 line = PixelOf(*camera, {halfWidth - 0.24f, top, z});
        float difference = Brightness(image.At(kerb.x, kerb.y)) - Brightness(image.At(line.x, line.y));
        if (c.kerbs)
            EXPECT_GT(difference, 0.06f);
        else
            EXPECT_NEAR(difference, 0.0f, 0.02f);
        block.SetActive(false);
    }
}

}  // namespace
