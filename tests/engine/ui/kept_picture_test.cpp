// A UI that draws what it drew the frame before is laid over the scene from the picture kept of
// it, and looks exactly as drawn directly; anything that changes what it shows is drawn at once.

#include "HeadlessScreenFixture.h"

#include "tests/support/PictureTools.h"

#include "engine/render/Render.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using picture::MaxDifference;

std::shared_ptr<Texture> Checker(Rgb a, Rgb b)
{
    std::vector<uint8_t> rgba;
    for (const Rgb& c : {a, b, b, a}) rgba.insert(rgba.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 255});
    return Texture::FromPixels(2, 2, rgba.data(), Texture::Filter::Nearest);
}

// A box in a scene behind the UI, so see-through parts lie over something that is not one colour,
// and a menu of every kind of piece: a dim veil, a rounded panel, outlined text, a picture, a
// greyed button and a ring.
struct Menu {
    explicit Menu(HeadlessScreenFixture& screen, bool opaqueBackdrop = false) : screen(screen)
    {
        World& world = *screen.world;
        GameObject& eye = world.CreateObject("Camera");
        eye.GetTransform().SetPosition({0, 1, -5});
        eye.AddComponent<Camera>();
        GameObject& box = world.CreateObject("Box");
        box.GetTransform().SetLocalScale(Vector3(2.5f));
        box.GetTransform().SetLocalEulerAngles({20, 30, 0});
        box.AddComponent<MeshRenderer>().SetColor({0.9f, 0.5f, 0.2f, 1});

        GameObject& canvas = screen.PixelCanvas();
        veil = &screen.ImageAt(canvas, {270, 480}, {540, 960}, "Veil");
        veil->SetColor(opaqueBackdrop ? Vector4(0.1f, 0.15f, 0.3f, 1) : Vector4(0, 0, 0, 0.45f));
        panel = &screen.ImageAt(canvas, {270, 520}, {420, 360}, "Panel");
        panel->SetShape(ImageShape::RoundedRect);
        panel->SetCornerRadius(40);
        panel->SetColor({0.2f, 0.25f, 0.5f, 0.85f});
        picture = &screen.ImageAt(canvas, {160, 560}, {120, 120}, "Picture");
        texture = Checker({255, 0, 0}, {0, 0, 255});
        picture->SetSprite(Sprite::FromTexture(texture));
        ring = &screen.ImageAt(canvas, {380, 560}, {120, 120}, "Ring");
        ring->SetShape(ImageShape::Circle);
        ring->SetRingWidth(14);
        ring->SetColor({1, 0.8f, 0.2f, 1});

        GameObject& label = world.CreateObject("Label", &canvas);
        auto& rt = label.AddComponent<RectTransform>();
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetAnchoredPosition({270, 420});
        rt.SetSizeDelta({420, 90});
        text = &label.AddComponent<Text>();
        text->SetText("PAUSED");
        text->SetFontSize(64);
        text->SetAlignment(TextAnchor::MiddleCenter);
        text->SetColor({1, 1, 1, 1});
        text->SetOutlineColor({0.05f, 0.05f, 0.1f, 1});
        text->SetOutlineWidth(5);

        UIImage& grey = screen.ImageAt(canvas, {270, 200}, {300, 90}, "Button");
        grey.SetShape(ImageShape::RoundedRect);
        grey.SetCornerRadius(45);
        grey.SetColor({1, 0.5f, 0.2f, 1});
        grey.GetGameObject().AddComponent<Button>().SetInteractable(false);
    }

    // Draws until the UI has settled (a button's colour fades in over a few frames) and is laid
    // over from its kept picture.
    void Settle()
    {
        for (int i = 0; i < 60 && !screen.ui->LastDrawnFromPicture(); ++i) screen.Draw();
        ASSERT_TRUE(screen.ui->LastDrawnFromPicture());
    }
    // The settled UI drawn directly: the panel changed for a frame and back.
    Image DrawnDirectly()
    {
        Vector4 color = panel->Color();
        panel->SetColor(color * 0.5f);
        screen.Draw();
        panel->SetColor(color);
        Image direct = screen.Draw();
        EXPECT_FALSE(screen.ui->LastDrawnFromPicture());
        return direct;
    }

    HeadlessScreenFixture& screen;
    UIImage* veil = nullptr;
    UIImage* panel = nullptr;
    UIImage* picture = nullptr;
    UIImage* ring = nullptr;
    Text* text = nullptr;
    std::shared_ptr<Texture> texture;
};

TEST(KeptUIPicture, LooksExactlyAsDrawnDirectlyOverTheSceneAndUnderACover)
{
    for (bool opaqueBackdrop : {false, true}) {
        SCOPED_TRACE(opaqueBackdrop ? "over an opaque backdrop" : "over the scene");
        HeadlessScreenFixture screen(540, 960);
        ASSERT_TRUE(screen.CanDraw()) << "no off-screen GL context";
        Menu menu(screen, opaqueBackdrop);
        screen.Draw();
        EXPECT_FALSE(screen.ui->LastDrawnFromPicture()) << "the first frame has nothing to repeat";
        menu.Settle();
        Image direct = menu.DrawnDirectly();
        screen.Draw();
        EXPECT_TRUE(screen.ui->LastDrawnFromPicture()) << "the second frame alike";
        Image kept = screen.Draw();
        EXPECT_TRUE(screen.ui->LastDrawnFromPicture());
        EXPECT_LE(MaxDifference(direct, kept), 2);
    }
}

TEST(KeptUIPicture, AnyChangeToWhatTheUIShowsIsDrawnAtOnce)
{
    HeadlessScreenFixture screen(540, 960);
    ASSERT_TRUE(screen.CanDraw()) << "no off-screen GL context";
    Menu menu(screen);
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const uint8_t green[16] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    const Change changes[] = {
        {"new text", [&] { menu.text->SetText("RESUME"); }},
        {"a recoloured panel", [&] { menu.panel->SetColor({0.6f, 0.2f, 0.2f, 0.85f}); }},
        {"new pixels in the same picture", [&] { menu.texture->SetPixels(2, 2, green); }},
        {"another picture", [&] { menu.picture->SetSprite(Sprite::FromTexture(Checker({255, 255, 0}, {0, 0, 0}))); }},
        {"a ring filled less", [&] { menu.ring->SetFillAmount(0.5f); }},
        {"a piece hidden", [&] { menu.ring->GetGameObject().SetActive(false); }},
        {"a piece moved", [&] { menu.panel->GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition({270, 600}); }},
        {"the veil lifted", [&] { menu.veil->SetEnabled(false); }},
    };
    menu.Settle();
    Image before = screen.Draw();
    for (const Change& change : changes) {
        change.apply();
        Image after = screen.Draw();
        EXPECT_FALSE(screen.ui->LastDrawnFromPicture()) << change.what;
        EXPECT_GT(MaxDifference(before, after), 20) << change.what << ": not on screen";
        Image direct = menu.DrawnDirectly();
        screen.Draw();
        before = screen.Draw();
        EXPECT_TRUE(screen.ui->LastDrawnFromPicture()) << change.what << ": kept again once unchanged";
        EXPECT_LE(MaxDifference(direct, before), 2) << change.what << ": the kept picture shows the change";
    }
}

}  // namespace
