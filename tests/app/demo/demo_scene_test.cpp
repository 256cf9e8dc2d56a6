#include "tests/engine/render/RenderFixture.h"

#include "app/demo/DemoScene.h"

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
    EXPECT_GT(renderer->Stats().shadowCasters, 50);
    EXPECT_LE(renderer->Stats().drawCalls, 20) << "shapes are drawn in batches";
}

}  // namespace
