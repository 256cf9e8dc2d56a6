#pragma once
// A world with the engine systems the game uses (scenes, input, UI, renderer) drawing on an
// off-screen GL context of a given size, for tests that check pixels.

#include "engine/app/Platform.h"
#include "engine/core/Core.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/UI.h"

#include "tests/support/HeadlessGL.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

struct Rgb {
    int r, g, b;
};
inline Rgb Hex(unsigned v) { return {int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)}; }
inline bool Near(Rgba8 p, Rgb c, int tolerance = 10)
{
    return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance;
}

class HeadlessScreenFixture {
public:
    HeadlessScreenFixture(int width, int height)
    {
        OpenHeadlessGL(platform, world, width, height);
        scenes = &world->AddSystem<SceneManager>(*world, LEGWORK_CONTENT_DIR);
        RegisterUIComponents(scenes->Registry());
        RegisterUIAssetTypes(scenes->GetResources());
        world->AddSystem<PointerInput>(*world);
        ui = &world->AddSystem<UISystem>(*world);
        renderer = &AddRenderer(*platform, *world);
    }
    ~HeadlessScreenFixture()
    {
        renderer->SetDisplay(nullptr);
        CloseHeadlessGL(platform, world);
    }
    bool CanDraw() const { return platform->GetDisplay() != nullptr; }

    // Runs one frame and returns what the screen shows, top row first.
    Image Draw()
    {
        platform->PumpEvents(*world);
        world->RunFrame();
        Image shot = renderer->ReadScreen();
        platform->Present();
        return shot;
    }

    // A screen rectangle in picture pixels (y from the top), from an element's layout.
    struct Box {
        int x0, y0, x1, y1;
        int Cx() const { return (x0 + x1) / 2; }
        int Cy() const { return (y0 + y1) / 2; }
    };
    Box BoxOf(const GameObject& o) const
    {
        UIRect r = o.GetComponent<RectTransform>()->ScreenRect();
        int h = renderer->ScreenHeight();
        return {int(r.x + 0.5f), int(h - (r.y + r.height) + 0.5f), int(r.x + r.width + 0.5f), int(h - r.y + 0.5f)};
    }

    // A canvas of one unit per pixel on a 540x960 screen, and an image on it placed by its centre
    // from the bottom-left corner.
    GameObject& PixelCanvas()
    {
        GameObject& canvas = world->CreateObject("Canvas");
        canvas.AddComponent<Canvas>().SetReferenceResolution({540, 960});
        return canvas;
    }
    UIImage& ImageAt(GameObject& canvas, Vector2 centre, Vector2 size, const char* name = "Element")
    {
        GameObject& o = world->CreateObject(name, &canvas);
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetAnchoredPosition(centre);
        rt.SetSizeDelta(size);
        return o.AddComponent<UIImage>();
    }

    std::unique_ptr<Platform> platform;
    std::unique_ptr<World> world;
    SceneManager* scenes = nullptr;
    UISystem* ui = nullptr;
    Renderer* renderer = nullptr;
};
