#include "tests/engine/render/RenderFixture.h"

#include "app/demo/DemoScene.h"
#include "engine/render/Light.h"

#include <string>

namespace {

using DemoScene = RenderFixture;

// The built-in scene is what a run without content shows: it must show the runner in the sun,
// with its shadow on the track.
TEST_F(DemoScene, ShowsTheRunnerInTheSunWithItsShadow)
{
    BuildDemoScene(*world);
    Image image = Frame();
    ASSERT_FALSE(image.Empty());
    SavePng(image, std::string(LEGWORK_BINARY_DIR) + "/render-demo.png", world->GetLog());

    Camera* camera = renderer->MainCamera();
    ASSERT_NE(camera, nullptr);
    GameObject* runner = world->FindObject("Runner");
    ASSERT_NE(runner, nullptr);
    glm::ivec2 torso = PixelOf(*camera, runner->GetTransform().Position() + Vector3(0, 1.15f, 0));
    Rgba8 body = image.At(torso.x, torso.y);
    EXPECT_GT(body.r, body.b + 80) << "the orange shirt";
    // The runner's shadow on the track, away from the sun, against the track on the sun's side.
    Light* sun = world->FindObjectOfType<Light>();
    ASSERT_NE(sun, nullptr);
    Vector3 dir = sun->Direction();
    Vector3 away = Vector3(dir.x, 0.0f, dir.z) * (1.0f / -dir.y);
    Vector3 feet = runner->GetTransform().Position();
    glm::ivec2 shade = PixelOf(*camera, feet + away), sunny = PixelOf(*camera, feet - away);
    EXPECT_GT(Brightness(image.At(sunny.x, sunny.y)), Brightness(image.At(shade.x, shade.y)) + 0.1f)
        << "the runner's shadow on the track";
    EXPECT_GT(renderer->Stats().shadowCasters, 0);
    EXPECT_LE(renderer->Stats().drawCalls, 20) << "shapes are drawn in batches";
}

}  // namespace
