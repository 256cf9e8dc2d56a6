// Images drawn for real: pictures the right way up, nine-slice borders that keep their size,
// preserved aspect, and a camera's render target shown in an image.

#include "HeadlessScreenFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

#include <vector>

namespace {

std::shared_ptr<Texture> Pixels(int w, int h, const std::vector<Rgb>& topRowFirst)
{
    std::vector<uint8_t> rgba;
    for (const Rgb& c : topRowFirst) rgba.insert(rgba.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 255});
    return Texture::FromPixels(w, h, rgba.data(), Texture::Filter::Nearest);
}

TEST(ImageDrawing, PicturesSlicesAspectAndRenderTargets)
{
    HeadlessScreenFixture screen(540, 960);
    ASSERT_TRUE(screen.CanDraw()) << "no off-screen GL context";
    World& world = *screen.world;
    // One canvas unit per pixel; boxes are placed by their centre from the bottom-left corner.
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>().SetReferenceResolution({540, 960});
    auto box = [&](const char* name, Vector2 centre, Vector2 size) -> UIImage& {
        GameObject& o = world.CreateObject(name, &canvas);
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetAnchoredPosition(centre);
        rt.SetSizeDelta(size);
        return o.AddComponent<UIImage>();
    };
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255}, yellow{255, 220, 0};
    const Rgb backdrop = Hex(0x202020);

    UIImage& back = box("Backdrop", {270, 480}, {540, 960});
    back.SetColor({32 / 255.0f, 32 / 255.0f, 32 / 255.0f, 1});

    // Top-left red, top-right green, bottom-left blue, bottom-right white.
    box("Quadrants", {135, 800}, {200, 200}).SetSprite(Sprite::FromTexture(Pixels(2, 2, {red, green, blue, white})));

    // A 30x30 frame: a 10-pixel red border around blue, stretched to 240x100 as a nine-slice.
    std::vector<Rgb> frame;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) frame.push_back(x < 10 || x >= 20 || y < 10 || y >= 20 ? red : blue);
    UIImage& sliced = box("Sliced", {400, 800}, {240, 100});
    sliced.SetSprite(Sprite::FromTexture(Pixels(30, 30, frame)));
    sliced.SetType(ImageType::Sliced);
    sliced.SetSliceBorder({10, 10, 10, 10});

    // A 2:1 picture in a square keeps its shape: bands of backdrop above and below.
    UIImage& wide = box("Wide", {135, 500}, {200, 200});
    wide.SetSprite(Sprite::FromTexture(Pixels(2, 1, {yellow, yellow})));
    wide.SetPreserveAspect(true);

    // A camera that draws into a picture (here only its magenta background) shown by an image.
    auto target = RenderTexture::Create(64, 64);
    GameObject& eye = world.CreateObject("PictureCamera");
    Camera& camera = eye.AddComponent<Camera>();
    camera.SetClear(Camera::ClearMode::Color);
    camera.SetBackgroundColor({1, 0, 1, 1});
    camera.SetTargetTexture(target);
    box("Picture", {400, 500}, {200, 200}).SetSprite(Sprite::FromTexture(target->GetTexture()));

    Image shot = screen.Draw();
    SavePng(shot, LEGWORK_BINARY_DIR "/screenshots/ui-images.png", world.GetLog());
    // Picture rows run from the top: y = 960 - canvas y.
    EXPECT_TRUE(Near(shot.At(85, 110), red)) << "top-left stays top-left";
    EXPECT_TRUE(Near(shot.At(185, 110), green));
    EXPECT_TRUE(Near(shot.At(85, 210), blue));
    EXPECT_TRUE(Near(shot.At(185, 210), white));

    EXPECT_TRUE(Near(shot.At(284, 160), red)) << "left border, 10 px wide";
    EXPECT_TRUE(Near(shot.At(296, 160), blue)) << "a stretched border would still be red here";
    EXPECT_TRUE(Near(shot.At(400, 113), red)) << "top border";
    EXPECT_TRUE(Near(shot.At(400, 125), blue));
    EXPECT_TRUE(Near(shot.At(516, 160), red)) << "right border";

    EXPECT_TRUE(Near(shot.At(135, 380), backdrop)) << "above the wide picture";
    EXPECT_TRUE(Near(shot.At(135, 460), yellow));
    EXPECT_TRUE(Near(shot.At(135, 540), backdrop)) << "below it";

    EXPECT_TRUE(Near(shot.At(400, 460), {255, 0, 255})) << "the camera's picture";
}

}  // namespace
