// UI objects read from content files: every field under its file name, enum values by name,
// pictures as Sprite assets, and bad values warned about and left at their defaults.

#include "engine/core/Core.h"
#include "engine/render/Image.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/UI.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Writes a screen as JSON into a folder of its own, loads it back as a prefab through SceneManager
// and puts it live in the world, so a test can compare the components with the text it wrote.
// SetUp has to come first: it makes the folder, the test picture, the scene manager and the type
// registrations that Load relies on. TearDown deletes the folder again.
class UIContentFiles : public ::testing::Test {
protected:
    // One folder per test: ctest runs the tests of this file side by side in separate processes.
    std::filesystem::path root = std::filesystem::path(LEGWORK_BINARY_DIR) / "ui-content-test" /
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Declared before world, which is built on it: members are constructed in this order and
    // destroyed in reverse, so the clock outlives the world.
    ManualClock clock;
    World world{clock};
    // Points at the system held by world, so it is not deleted here; null until SetUp has added
    // it.
    SceneManager* scenes = nullptr;

    void SetUp() override
    {
        // A run that crashed never reached TearDown, so leftovers are cleared first. A folder that
        // does not exist is no error here.
        std::filesystem::remove_all(root);
        // Also creates "resources" itself, which Load writes into without checking.
        std::filesystem::create_directories(root / "resources" / "Sprites");
        world.GetLog().SetConsole(false);
        Image dot;
        dot.width = 4;
        dot.height = 2;
        // Four bytes per pixel, so 4 * 2 * 4 = 32 bytes of 255: an opaque white picture. Width and
        // height differ, so swapping them would show in the sprite's size.
        dot.rgba.assign(4 * 2 * 4, 255);
        // A fatal failure here ends SetUp, and gtest then skips the test body, so scenes is not
        // used while still null.
        ASSERT_TRUE(SavePng(dot, (root / "resources" / "Sprites" / "Dot.png").string(), world.GetLog()));
        scenes = &world.AddSystem<SceneManager>(world, root.string());
        // Both registrations come before any Load, because the JSON names its components and
        // pictures by type and path.
        RegisterUIComponents(scenes->Registry());
        RegisterUIAssetTypes(scenes->GetResources());
        world.AddSystem<UISystem>(world);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // Returns the root of the new objects, or null if the prefab could not be loaded, so callers
    // assert on it before use. Each call overwrites the same Screen.json.
    GameObject* Load(const std::string& json)
    {
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file before LoadPrefab reads it.
        std::ofstream(root / "resources" / "Screen.json") << json;
        auto prefab = scenes->GetResources().LoadPrefab("Screen");
        return prefab ? &Instantiate(world, *prefab) : nullptr;
    }
};

TEST_F(UIContentFiles, EveryFieldReadsFromItsName)
{
    // Starts before Load, so that warnings raised while loading are counted.
    LogCapture log(world.GetLog());
    // "#icon" refers to the object whose id is "icon", a child that appears later in the text than
    // the button pointing at it.
    GameObject* screen = Load(R"({
      "name": "Screen",
      "components": [{ "type": "Canvas", "_referenceResolution": [720, 1280], "_matchWidthOrHeight": 0.5, "_sortingOrder": 3 }],
      "children": [
        { "name": "Safe", "components": [{ "type": "SafeArea" }] },
        { "name": "Buy", "id": "buy",
          "components": [
            { "type": "RectTransform", "_anchorMin": [0, 1], "_anchorMax": [1, 1], "_pivot": [0.5, 1],
              "_anchoredPosition": [5, -6], "_sizeDelta": [-20, 150] },
            { "type": "Image", "_color": "#ff000080", "_sprite": "Sprites/Dot", "_shape": "RoundedRect",
              "_cornerRadius": 12, "_imageType": "Sliced", "_sliceBorder": [1, 2, 3, 4], "_preserveAspect": true,
              "_raycastTarget": false },
            { "type": "Button", "_interactable": false, "_targetImage": "#icon", "_normalColor": [1, 1, 1, 1],
              "_pressedColor": "#808080", "_disabledColor": "#40404040", "_minTouchSize": [10, 20] }
          ],
          "children": [
            { "name": "Icon", "id": "icon", "components": [{ "type": "Image", "_shape": "Circle" }] },
            { "name": "Caption", "components": [{ "type": "Text", "_text": "500", "_fontStyle": "Bold", "_fontSize": 60,
                "_color": "#ffffff", "_alignment": "MiddleCenter", "_wrap": false, "_lineSpacing": 1.5,
                "_outlineColor": "#000000", "_outlineWidth": 4, "_raycastTarget": true }] }
          ] }
      ]
    })");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(log.Warnings(), 0) << (log.Lines().empty() ? "" : log.Lines()[0].text);

    Canvas& canvas = *screen->GetComponent<Canvas>();
    EXPECT_EQ(canvas.ReferenceResolution(), Vector2(720, 1280));
    EXPECT_EQ(canvas.MatchWidthOrHeight(), 0.5f);
    EXPECT_EQ(canvas.SortingOrder(), 3);
    EXPECT_NE(screen->FindChild("Safe")->GetComponent<SafeArea>(), nullptr);

    GameObject& buy = *screen->FindChild("Buy");
    auto& rt = *buy.GetComponent<RectTransform>();
    EXPECT_EQ(rt.AnchorMin(), Vector2(0, 1));
    EXPECT_EQ(rt.AnchorMax(), Vector2(1, 1));
    EXPECT_EQ(rt.Pivot(), Vector2(0.5f, 1));
    EXPECT_EQ(rt.AnchoredPosition(), Vector2(5, -6));
    EXPECT_EQ(rt.SizeDelta(), Vector2(-20, 150));

    auto& image = *buy.GetComponent<UIImage>();
    // The last two digits of "#ff000080" are alpha: 0x80 is 128, about 0.502 once divided by 255.
    EXPECT_NEAR(image.Color().a, 128 / 255.0f, 1e-4f);
    ASSERT_NE(image.GetSprite(), nullptr);
    EXPECT_EQ(image.GetSprite()->Size(), Vector2(4, 2));
    EXPECT_EQ(image.Shape(), ImageShape::RoundedRect);
    EXPECT_EQ(image.CornerRadius(), 12.0f);
    EXPECT_EQ(image.Type(), ImageType::Sliced);
    EXPECT_EQ(image.SliceBorder(), Vector4(1, 2, 3, 4));
    EXPECT_TRUE(image.PreserveAspect());
    EXPECT_FALSE(image.RaycastTarget());

    auto& button = *buy.GetComponent<Button>();
    UIImage* icon = screen->FindChild("Buy/Icon")->GetComponent<UIImage>();
    EXPECT_FALSE(button.Interactable());
    // The button's own object has an image too, so this shows that the reference in the file wins
    // over it.
    EXPECT_EQ(button.TargetImage(), icon);
    EXPECT_EQ(icon->Shape(), ImageShape::Circle);
    EXPECT_TRUE(icon->DrawnGrey()) << "the target shows the state from the start";
    EXPECT_NEAR(button.PressedColor().r, 128 / 255.0f, 1e-4f);
    EXPECT_NEAR(button.DisabledColor().a, 64 / 255.0f, 1e-4f);
    EXPECT_EQ(button.MinTouchSize(), Vector2(10, 20));

    auto& text = *screen->FindChild("Buy/Caption")->GetComponent<Text>();
    EXPECT_EQ(text.GetText(), "500");
    EXPECT_EQ(text.Style(), FontStyle::Bold);
    EXPECT_EQ(text.FontSize(), 60.0f);
    EXPECT_EQ(text.Color(), Vector4(1, 1, 1, 1));
    EXPECT_EQ(text.Alignment(), TextAnchor::MiddleCenter);
    EXPECT_FALSE(text.Wrap());
    EXPECT_EQ(text.LineSpacing(), 1.5f);
    // The file gives six digits, without alpha, and the colour comes out opaque.
    EXPECT_EQ(text.OutlineColor(), Vector4(0, 0, 0, 1));
    EXPECT_EQ(text.OutlineWidth(), 4.0f);
    EXPECT_TRUE(text.RaycastTarget());

    // A copy of the live tree keeps the fields, and its button targets the copy's icon.
    GameObject& copy = Instantiate(*screen);
    // A pointer copied as it stood would still lead to the original's icon, and the copy's button
    // would tint the wrong picture.
    EXPECT_EQ(copy.FindChild("Buy")->GetComponent<Button>()->TargetImage(),
              copy.FindChild("Buy/Icon")->GetComponent<UIImage>());
    // The sprite, unlike the target image, is an asset outside the tree, so both images share the
    // same one.
    EXPECT_EQ(copy.FindChild("Buy")->GetComponent<UIImage>()->GetSprite(), image.GetSprite());
}

TEST_F(UIContentFiles, BadValuesAreWarnedAboutAndKeepTheirDefaults)
{
    LogCapture log(world.GetLog());
    GameObject* screen = Load(R"({
      "name": "Screen",
      "components": [{ "type": "Canvas" }],
      "children": [
        { "name": "Picture", "components": [{ "type": "Image", "_sprite": "Sprites/Missing", "_shape": "Triangle" }] },
        { "name": "Label", "components": [{ "type": "Text", "_alignment": 42, "_fontStyle": "Italic", "_fontSize": "big" }] }
      ]
    })");
    // Bad values cost only their own fields; the screen still loads.
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(log.Contains("Sprites/Missing"));
    EXPECT_TRUE(log.Contains("Triangle"));
    EXPECT_TRUE(log.Contains("Italic"));
    // Five values are bad: the sprite path, "Triangle", 42, "Italic" and "big". The last check
    // covers 42 and "big", which are not searched for by text, and it allows more than one warning
    // per value.
    EXPECT_GE(log.Warnings(), 5);
    auto& image = *screen->FindChild("Picture")->GetComponent<UIImage>();
    EXPECT_EQ(image.GetSprite(), nullptr) << "a missing picture shows the plain colour";
    EXPECT_EQ(image.Shape(), ImageShape::Rectangle);
    auto& text = *screen->FindChild("Label")->GetComponent<Text>();
    EXPECT_EQ(text.Alignment(), TextAnchor::UpperLeft);
    EXPECT_EQ(text.Style(), FontStyle::Normal);
    EXPECT_EQ(text.FontSize(), 48.0f);
}

}  // namespace
