#pragma once
// A World with a Renderer that draws into a hidden off-screen GL context (Mesa's software GL), and
// helpers to build small scenes of primitives and read back what was drawn. Tests that need GL
// are skipped where no context can be had.

#include "engine/app/Platform.h"
#include "engine/core/Core.h"
#include "engine/render/Render.h"

#include "tests/support/HeadlessGL.h"

#include <gtest/gtest.h>

#include <memory>

class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 180;
    static constexpr int kHeight = 320;

    void SetUp() override
    {
        OpenHeadlessGL(platform, world, kWidth, kHeight, UseGles());
        renderer = &AddRenderer(*platform, *world);
        if (!renderer->CanDraw()) GTEST_SKIP() << "no off-screen GL context here";
    }

    // OpenGL ES 3.0, as on phones, instead of desktop GL.
    virtual bool UseGles() const { return false; }

    void TearDown() override
    {
        CloseHeadlessGL(platform, world);
    }

    // Runs one frame and returns the picture it drew.
    Image Frame()
    {
        platform->PumpEvents(*world);
        world->RunFrame();
        Image image = renderer->ReadScreen();
        platform->Present();
        return image;
    }

    GameObject& Shape(PrimitiveShape shape, Vector3 position, Vector3 scale, Vector4 color, GameObject* parent = nullptr)
    {
        GameObject& o = world->CreateObject("shape", parent);
        o.GetTransform().SetLocalPosition(position);
        o.GetTransform().SetLocalScale(scale);
        auto& m = o.AddComponent<MeshRenderer>();
        m.SetShape(shape);
        m.SetColor(color);
        return o;
    }

    Camera& MakeCamera(Vector3 position, Vector3 euler)
    {
        GameObject& o = world->CreateObject("camera");
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetEulerAngles(euler);
        return o.AddComponent<Camera>();
    }

    Light& MakeSun(Vector3 euler)
    {
        GameObject& o = world->CreateObject("sun");
        o.GetTransform().SetEulerAngles(euler);
        return o.AddComponent<Light>();
    }

    // Where a world point shows up in the picture (x from the left, y from the top).
    static glm::ivec2 PixelOf(const Camera& camera, const Vector3& world)
    {
        Vector3 p = camera.WorldToScreenPoint(world, float(kWidth), float(kHeight));
        return {int(p.x), kHeight - 1 - int(p.y)};
    }

    static float Brightness(Rgba8 c) { return (float(c.r) + float(c.g) + float(c.b)) / (3.0f * 255.0f); }

    std::unique_ptr<Platform> platform;
    std::unique_ptr<World> world;
    Renderer* renderer = nullptr;
};
