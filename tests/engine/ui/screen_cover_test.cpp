// A screen that hides the whole picture (an opaque panel of plain colour over all of it) spares
// the 3D scene and whatever UI lies under it; anything less than that leaves them drawn.

#include "HeadlessScreenFixture.h"

#include "engine/render/Render.h"
#include "engine/render/Texture.h"

#include <vector>

namespace {

struct Panel {
    const char* what;
    Vector4 color;
    Vector2 size;  // canvas units on a 540x960 canvas
    ImageShape shape;
    bool textured;
    bool hidesTheScene;
};

const Panel kPanels[] = {
    {"opaque over everything", {0.1f, 0.2f, 0.6f, 1.0f}, {540, 960}, ImageShape::Rectangle, false, true},
    {"oversized", {0.1f, 0.2f, 0.6f, 1.0f}, {700, 1200}, ImageShape::Rectangle, false, true},
    {"nearly opaque", {0.1f, 0.2f, 0.6f, 0.95f}, {540, 960}, ImageShape::Rectangle, false, false},
    {"a row short", {0.1f, 0.2f, 0.6f, 1.0f}, {540, 958}, ImageShape::Rectangle, false, false},
    {"rounded corners", {0.1f, 0.2f, 0.6f, 1.0f}, {540, 960}, ImageShape::RoundedRect, false, false},
    {"a picture, which may be see-through", {1, 1, 1, 1}, {540, 960}, ImageShape::Rectangle, true, false},
};

TEST(ScreenCover, AnOpaqueFullScreenPanelSparesTheSceneAndTheUIUnderIt)
{
    for (const Panel& p : kPanels) {
        SCOPED_TRACE(p.what);
        HeadlessScreenFixture screen(540, 960);
        ASSERT_TRUE(screen.CanDraw()) << "no off-screen GL context";
        World& world = *screen.world;
        GameObject& eye = world.CreateObject("Camera");
        eye.GetTransform().SetPosition({0, 1, -5});
        eye.AddComponent<Camera>();
        GameObject& box = world.CreateObject("Box");
        box.GetTransform().SetLocalScale(Vector3(3.0f));
        box.AddComponent<MeshRenderer>().SetShape(PrimitiveShape::Box);

        GameObject& canvas = screen.PixelCanvas();
        auto element = [&](Vector2 centre, Vector2 size) -> UIImage& { return screen.ImageAt(canvas, centre, size); };
        UIImage& panel = element({270, 480}, p.size);
        panel.SetColor(p.color);
        panel.SetShape(p.shape);
        if (p.textured) {
            const uint8_t white[4] = {255, 255, 255, 255};
            panel.SetSprite(Sprite::FromTexture(Texture::FromPixels(1, 1, white, Texture::Filter::Nearest)));
        }
        // On top of the panel: always drawn.
        element({100, 100}, {80, 80}).SetColor({1, 0, 0, 1});

        Image shot = screen.Draw();
        EXPECT_EQ(screen.renderer->Stats().drawCalls == 0, p.hidesTheScene);
        EXPECT_TRUE(Near(shot.At(100, 960 - 100), {255, 0, 0})) << "what lies over the panel";
        if (p.hidesTheScene) {
            EXPECT_TRUE(Near(shot.At(270, 480), {26, 51, 153})) << "the panel itself";
        }
    }
}

}  // namespace
