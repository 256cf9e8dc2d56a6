/*
 * Checks UI layout from plain arithmetic up to whole canvases. The first tests call the scale and
 * placement functions directly with tables of inputs. The fixture tests then build a small object
 * tree, run ui.Layout() and read the results back as rects. Rects are {x, y, width, height} with y
 * growing upwards from the bottom-left corner, in canvas units unless they are screen rects, which
 * are canvas rects times the scale factor. Results belong to the last pass, so a change of screen,
 * safe area or hierarchy needs another Layout() before it is read.
 */
#include "UIFixture.h"

#include <cmath>
#include <vector>

namespace {

// Match 0 takes the width ratio and match 1 the height ratio; values between blend the two by
// exponent. On 1080x2400 the ratios are 1.0 and 1.25, so match 0.5 gives sqrt(1.25) = 1.118, which
// the tolerance keeps apart from the arithmetic mean 1.125.
TEST(CanvasScale, FollowsWidthHeightOrTheirBlendAcrossScreens)
{
    struct Case {
        const char* name;
        Vector2 screen;
        float match;
        float expected;
    };
    const Vector2 reference(1080, 1920);
    const std::vector<Case> cases = {
        {"reference screen", {1080, 1920}, 0.0f, 1.0f},
        {"half-size window", {540, 960}, 0.0f, 0.5f},
        {"half-size window, height", {540, 960}, 1.0f, 0.5f},
        {"tall phone keeps the width", {1080, 2400}, 0.0f, 1.0f},
        {"tall phone keeps the height", {1080, 2400}, 1.0f, 1.25f},
        {"tall phone, blend is the geometric mean", {1080, 2400}, 0.5f, std::sqrt(1.25f)},
        {"tablet, width", {1536, 2048}, 0.0f, 1536.0f / 1080.0f},
        {"tablet, height", {1536, 2048}, 1.0f, 2048.0f / 1920.0f},
        {"landscape, width", {1920, 1080}, 0.0f, 1920.0f / 1080.0f},
        {"match clamped above 1", {1080, 2400}, 7.0f, 1.25f},
        {"minimised window", {0, 0}, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CanvasScaleFactor(c.screen, reference, c.match), c.expected, 1e-4f) << c.name;
    // A zero reference width has no ratio to take, so the answer is 0, the same value a minimised
    // window gives, and not infinity.
    EXPECT_EQ(CanvasScaleFactor({540, 960}, {0, 1920}, 0.0f), 0.0f) << "unusable reference";
}

TEST(CanvasScale, ExpandFitsTheWholeReferenceOnEveryScreenShape)
{
    const Vector2 reference{1080, 1920};
    struct Case {
        const char* name;
        Vector2 screen;
        float expected;
    };
    const Case cases[] = {
        {"the reference shape", {540, 960}, 0.5f},
        {"a tall phone keeps the width", {1080, 2520}, 1.0f},
        {"a tablet keeps the height", {1536, 2048}, 2048.0f / 1920.0f},
        {"a landscape window keeps the height", {900, 600}, 600.0f / 1920.0f},
        {"minimised window", {0, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        float scale = CanvasExpandScaleFactor(c.screen, reference);
        EXPECT_NEAR(scale, c.expected, 1e-4f) << c.name;
        // The minimised window scales to 0, and dividing by that would make the size checks
        // meaningless.
        if (scale > 0.0f) {
            EXPECT_GE(c.screen.x / scale, reference.x - 0.01f) << c.name;
            EXPECT_GE(c.screen.y / scale, reference.y - 0.01f) << c.name;
        }
    }
}

// Size is the span between the anchors plus the size delta, and the pivot is the point of the rect
// that the position offsets from the anchors. The parent starts at (100, 200), not at zero, so a
// placement that forgot the parent's origin would fail.
TEST(RectPlacement, AnchorsPivotPositionAndSize)
{
    const UIRect parent{100, 200, 1000, 2000};
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        UIRect expected;
    };
    // Bottom bar, traced: the anchors span the parent's 1000 units, so the width is 1000 - 40 =
    // 960. The pivot lies halfway along at x = 600, so the left edge is 600 - 480 = 120, and y is
    // 200 + 30 = 230. In the last case the width would be 1000 - 3000 = -2000; it is held at 0 and
    // the rect stays at the pivot, x = 600.
    const std::vector<Case> cases = {
        {"centred fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {500, 1150, 200, 100}},
        {"offset from the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -40}, {200, 100}, {530, 1110, 200, 100}},
        {"top-right corner, pivot there", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {50, 60}, {1040, 2120, 50, 60}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-40, 150}, {120, 230, 960, 150}},
        {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100}, {150, 250, 900, 1900}},
        {"pivot moves the rect, not the anchor", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 200, 10, 10}},
        {"margins larger than the parent give an empty rect",
         {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-3000, 0}, {600, 200, 0, 2000}},
    };
    for (const Case& c : cases)
        ExpectRect(RectTransform::Place(parent, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size), c.expected,
                   c.name);
}

class Layout : public UIFixture {};

TEST_F(Layout, PinnedElementsFollowTheirCornerOnEveryScreen)
{
    GameObject& canvas = MakeCanvas();
    // A bottom-centre button, a top-right badge and a full-screen panel with 40-unit margins.
    GameObject& button = Element("Button", canvas, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 100}, {600, 160});
    GameObject& badge = Element("Badge", canvas, {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {200, 100});
    GameObject& panel = Element("Panel", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -80});

    struct Case {
        const char* name;
        Vector2 screen;
        float scale;
        UIRect button, badge, panel;  // canvas units
    };
    // The scale follows the width here, so the canvas stays 1080 units wide and only its height
    // varies. On the tablet it is 2048 / 1.4222 = 1440 units high, which puts the badge at 1440 -
    // 40 - 100 = 1300 and makes the panel 1440 - 80 = 1360 high.
    const std::vector<Case> cases = {
        {"540x960 window", {540, 960}, 0.5f, {240, 100, 600, 160}, {840, 1780, 200, 100}, {40, 40, 1000, 1840}},
        {"1080x1920 phone", {1080, 1920}, 1.0f, {240, 100, 600, 160}, {840, 1780, 200, 100}, {40, 40, 1000, 1840}},
        {"1080x2400 tall phone", {1080, 2400}, 1.0f, {240, 100, 600, 160}, {840, 2260, 200, 100}, {40, 40, 1000, 2320}},
        {"1536x2048 tablet", {1536, 2048}, 1536.0f / 1080.0f, {240, 100, 600, 160}, {840, 1300, 200, 100},
         {40, 40, 1000, 1360}},
    };
    for (const Case& c : cases) {
        // The same objects are laid out again for each screen, so a rect that kept anything from
        // the previous case would show up here.
        ui.SetScreenSize(c.screen);
        ui.Layout();
        Canvas& cv = *canvas.GetComponent<Canvas>();
        EXPECT_NEAR(cv.ScaleFactor(), c.scale, 1e-4f) << c.name;
        ExpectRect(cv.Rect(), {0, 0, c.screen.x / c.scale, c.screen.y / c.scale}, std::string(c.name) + " canvas");
        ExpectRect(RectOf(button), c.button, std::string(c.name) + " button");
        ExpectRect(RectOf(badge), c.badge, std::string(c.name) + " badge");
        ExpectRect(RectOf(panel), c.panel, std::string(c.name) + " panel");
        ExpectRect(ScreenRectOf(button), c.button.Scaled(c.scale), std::string(c.name) + " button on screen");
    }
}

// The panel is {40, 40, 1000, 1840}, so its top is 1880 and the header hanging from it starts at
// 1680. The title's centre is the header's (540, 1780) moved right by 10, hence x = 550 - 200 =
// 350.
TEST_F(Layout, ChildrenAreLaidOutInsideTheirParentAndScaleWithIt)
{
    GameObject& canvas = MakeCanvas();
    GameObject& panel = Element("Panel", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -80});
    GameObject& header = Element("Header", panel, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200});
    GameObject& title = Element("Title", header, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 0}, {400, 100});
    GameObject& plain = world.CreateObject("NoRectTransform", &header);  // fills its parent
    ui.Layout();
    ExpectRect(RectOf(header), {40, 1680, 1000, 200}, "header");
    ExpectRect(RectOf(title), {350, 1730, 400, 100}, "title");
    const auto& elements = ui.LastLayout().Elements();
    // With no RectTransform to ask, the rect is found through the object in the layout's element
    // list.
    auto it = std::find_if(elements.begin(), elements.end(), [&](const UIElement& e) { return e.object == &plain; });
    ASSERT_NE(it, elements.end());
    ExpectRect(it->rect, {40, 1680, 1000, 200}, "object without a RectTransform");

    // Doubling the header about its pivot (top centre) doubles the title and its offset too.
    header.GetTransform().SetLocalScale({2, 2, 1});
    // The pivot (540, 1880) stays put while the header grows to 2000x400, so it reaches left to
    // -460 and down to 1480. The title's offset becomes 20, giving x = 560 - 400 = 160.
    ui.Layout();
    ExpectRect(RectOf(header), {-460, 1480, 2000, 400}, "scaled header");
    ExpectRect(RectOf(title), {160, 1580, 800, 200}, "title in the scaled header");
}

TEST_F(Layout, SafeAreaKeepsControlsClearOfTheNotch)
{
    ui.SetScreenSize({1080, 2400});
    ui.SetSafeArea({0, 90, 1080, 2210});  // a notch on top, a gesture bar below
    // At 1080 pixels wide the scale is 1, so safe-area pixels and canvas units are the same
    // numbers below.
    GameObject& canvas = MakeCanvas();
    GameObject& background = Element("Background", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    GameObject& safe = Element("Safe", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    safe.AddComponent<SafeArea>();
    GameObject& topBar = Element("TopBar", safe, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150});
    ui.Layout();
    ExpectRect(RectOf(background), {0, 0, 1080, 2400}, "background covers the screen");
    ExpectRect(RectOf(safe), {0, 90, 1080, 2210}, "safe area");
    ExpectRect(RectOf(topBar), {0, 2150, 1080, 150}, "top bar ends under the notch");

    // A safe area reaching off the screen is clamped to it; an empty one means the whole screen.
    ui.SetSafeArea({-50, 90, 2000, 5000});
    // The right edge, -50 + 2000 = 1950, is cut to 1080 and the top, 5090, to 2400, which leaves a
    // height of 2400 - 90 = 2310.
    ui.Layout();
    ExpectRect(RectOf(safe), {0, 90, 1080, 2310}, "clamped");
    ui.SetSafeArea({0, 0, 0, 0});
    ui.Layout();
    ExpectRect(RectOf(safe), {0, 0, 1080, 2400}, "empty");
}

// Elements are listed back to front: canvases by ascending sorting order, and within one a parent
// before its children and siblings in order. Front is created first but has order 5, so it comes
// last.
TEST_F(Layout, DrawOrderFollowsSortingOrderThenHierarchyAndSkipsInactive)
{
    GameObject& front = MakeCanvas("Front", 5);
    GameObject& back = MakeCanvas("Back", 0);
    GameObject& a = Box("A", back, {100, 100}, {10, 10});
    GameObject& a1 = Box("A1", a, {100, 100}, {10, 10});
    GameObject& b = Box("B", back, {100, 100}, {10, 10});
    GameObject& hidden = Box("Hidden", back, {100, 100}, {10, 10});
    Box("UnderHidden", hidden, {100, 100}, {10, 10});
    GameObject& f = Box("F", front, {100, 100}, {10, 10});
    GameObject& nested = MakeCanvas("Nested");  // a canvas inside another is just an element
    // Once under B, Nested must be listed a single time, at its place in B's tree, and no longer
    // as a canvas of its own.
    nested.SetParent(&b, false);
    // UnderHidden stays active itself; it has to drop out because its parent is inactive.
    hidden.SetActive(false);

    ui.Layout();
    std::vector<std::string> order;
    for (const UIElement& e : ui.LastLayout().Elements()) order.push_back(e.object->Name());
    EXPECT_EQ(order, (std::vector<std::string>{"Back", "A", "A1", "B", "Nested", "Front", "F"}));
    (void)a1;
    (void)f;

    // Inactive rects are left as they were; a deactivated canvas takes its whole tree along.
    back.SetActive(false);
    ui.Layout();
    order.clear();
    for (const UIElement& e : ui.LastLayout().Elements()) order.push_back(e.object->Name());
    EXPECT_EQ(order, (std::vector<std::string>{"Front", "F"}));
}

TEST_F(Layout, DestroyedCanvasesLeaveTheSystem)
{
    GameObject& canvas = MakeCanvas();
    Box("Child", canvas, {0, 0}, {10, 10});
    EXPECT_EQ(ui.Canvases().size(), 1u);
    world.Destroy(canvas);
    clock.Advance(0.02);
    // The canvas is only required to be gone after a full frame has run, not straight after
    // Destroy.
    world.RunFrame();
    EXPECT_TRUE(ui.Canvases().empty());
    ui.Layout();
    EXPECT_TRUE(ui.LastLayout().Elements().empty());
}

// The canvas exists before the UISystem here, so the system has to pick it up when it is added.
// The fixture cannot show this, as its system is there before a test body runs.
TEST(LayoutSystem, CanvasesMadeBeforeTheSystemAreFound)
{
    ManualClock clock;
    World world(clock);
    world.CreateObject("Early").AddComponent<Canvas>();
    UISystem& ui = world.AddSystem<UISystem>(world);
    EXPECT_EQ(ui.Canvases().size(), 1u);
}

TEST_F(Layout, UnusableCanvasSettingsFallBackWithAWarning)
{
    // Capturing starts before the layout pass, or the warning would be missed.
    LogCapture log(world.GetLog());
    GameObject& canvas = MakeCanvas();
    canvas.GetComponent<Canvas>()->SetReferenceResolution({0, -5});
    GameObject& box = Box("Box", canvas, {540, 960}, {100, 100});
    ui.Layout();
    EXPECT_TRUE(log.Contains("unusable reference resolution"));
    // The scale is 0.5, as with a usable reference, so the box centred on (540, 960) lands on
    // pixel (270, 480) at 50x50, with its corner at (245, 455).
    EXPECT_NEAR(canvas.GetComponent<Canvas>()->ScaleFactor(), 0.5f, 1e-5f);
    ExpectRect(ScreenRectOf(box), {245, 455, 50, 50});

    // A minimised window (no pixels) lays nothing out and hits nothing.
    ui.SetScreenSize({0, 0});
    ui.Layout();
    EXPECT_TRUE(ui.LastLayout().Elements().empty());
    // HitTest returns an element's index, and -1 stands for no hit.
    EXPECT_EQ(ui.LastLayout().HitTest({1, 1}), -1);
}

}  // namespace
