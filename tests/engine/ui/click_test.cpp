#include "UIFixture.h"

#include <string>
#include <vector>

namespace {

// The screen is 540x960 and the canvas 1080x1920, so screen pixels are half canvas units.
class Clicks : public UIFixture {
protected:
    GameObject& canvas = MakeCanvas();

    void Press(Vector2 at, int id = 1) { Feed(id, at, PointerPhase::Began); }
    void Move(Vector2 at, int id = 1) { Feed(id, at, PointerPhase::Moved); }
    void Release(Vector2 at, int id = 1) { Feed(id, at, PointerPhase::Ended); }
    void Tap(Vector2 at, int id = 1)
    {
        Press(at, id);
        Release(at, id);
    }
    void Feed(int id, Vector2 at, PointerPhase phase)
    {
        PointerSample s{id, at, phase};
        ui.ProcessPointers({&s, 1});
    }
    // Counts clicks per button name.
    std::vector<std::string> log;
    Button& Counted(const std::string& name, Vector2 centre, Vector2 size)
    {
        Button& b = MakeButton(name, canvas, centre, size);
        b.AddListener([this, name] { log.push_back(name); });
        return b;
    }
};

TEST_F(Clicks, PressAndReleaseInsideTheSameButtonIsOneClick)
{
    Counted("Start", {540, 400}, {600, 200});  // screen (120..420, 150..250)
    struct Case {
        const char* name;
        Vector2 press;
        std::vector<Vector2> moves;
        Vector2 release;
        bool clicks;
    };
    const std::vector<Case> cases = {
        {"tap in the middle", {270, 200}, {}, {270, 200}, true},
        {"release elsewhere inside", {130, 160}, {}, {410, 240}, true},
        {"press inside, release outside", {270, 200}, {}, {270, 400}, false},
        {"press outside, release inside", {270, 400}, {}, {270, 200}, false},
        {"slide out and back in", {270, 200}, {{270, 400}, {270, 210}}, {270, 210}, true},
        {"slide out and stay out", {270, 200}, {{270, 210}, {500, 900}}, {500, 900}, false},
    };
    for (const Case& c : cases) {
        log.clear();
        Press(c.press);
        for (Vector2 m : c.moves) Move(m);
        Release(c.release);
        EXPECT_EQ(log.size(), c.clicks ? 1u : 0u) << c.name;
    }
}

TEST_F(Clicks, CancelledTouchesAndLostReleasesDoNotClick)
{
    Button& b = Counted("Start", {540, 400}, {600, 200});
    Press({270, 200});
    EXPECT_TRUE(b.IsPressed());
    Feed(1, {270, 200}, PointerPhase::Canceled);
    EXPECT_FALSE(b.IsPressed());
    Release({270, 200});  // a release for a finger that is no longer down
    // The same finger id beginning again without an end: the first press is dropped.
    Press({270, 200});
    Press({270, 400});
    Release({270, 200});
    EXPECT_TRUE(log.empty());
}

TEST_F(Clicks, OnlyTheTopmostElementUnderThePointerIsHit)
{
    Counted("Below", {540, 400}, {600, 200});
    Counted("Above", {700, 400}, {600, 200});  // overlaps the right part of Below, drawn later
    Tap({150, 200});  // only Below here
    Tap({300, 200});  // both: Above wins
    EXPECT_EQ(log, (std::vector<std::string>{"Below", "Above"}));

    // A panel over everything catches the press: nothing below it clicks.
    log.clear();
    GameObject& panel = Element("Panel", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    panel.AddComponent<UIImage>();
    Tap({300, 200});
    EXPECT_TRUE(log.empty());
    // ...unless it does not take hits, like a label.
    panel.GetComponent<UIImage>()->SetRaycastTarget(false);
    Tap({300, 200});
    EXPECT_EQ(log, (std::vector<std::string>{"Above"}));
}

TEST_F(Clicks, ChildrenOfAButtonPressIt)
{
    Button& b = Counted("Shop", {540, 400}, {600, 200});
    GameObject& icon = Box("Icon", b.GetGameObject(), {60, 100}, {80, 80});
    icon.AddComponent<UIImage>();
    GameObject& caption = Box("Caption", b.GetGameObject(), {300, 100}, {300, 80});
    caption.AddComponent<Text>().SetRaycastTarget(true);
    Tap({150, 200});  // on the icon
    Tap({270, 200});  // on the caption
    EXPECT_EQ(log, (std::vector<std::string>{"Shop", "Shop"}));
}

TEST_F(Clicks, InactiveOrNonInteractableButtonsTakeNoClicks)
{
    Button& below = Counted("Below", {540, 400}, {600, 200});
    Button& above = Counted("Above", {540, 400}, {600, 200});

    above.SetInteractable(false);  // greyed, and it still covers Below
    Tap({270, 200});
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(above.TargetImage()->DrawnGrey());

    above.GetGameObject().SetActive(false);  // gone: Below is reachable again
    Tap({270, 200});
    EXPECT_EQ(log, (std::vector<std::string>{"Below"}));

    log.clear();
    above.GetGameObject().SetActive(true);
    above.SetInteractable(true);
    EXPECT_FALSE(above.TargetImage()->DrawnGrey());
    above.SetEnabled(false);  // a disabled Button is no button at all, but its image still covers
    Tap({270, 200});
    EXPECT_TRUE(log.empty());

    below.GetGameObject().SetActive(false);
    above.GetGameObject().SetActive(false);
    Tap({270, 200});
    EXPECT_TRUE(log.empty());
}

TEST_F(Clicks, ButtonsThatChangeBetweenPressAndReleaseDoNotClick)
{
    Button& b = Counted("Start", {540, 400}, {600, 200});
    Press({270, 200});
    b.SetInteractable(false);
    b.SetInteractable(true);
    Release({270, 200});
    EXPECT_EQ(log.size(), 1u) << "still the same clickable button at release";

    log.clear();
    Press({270, 200});
    b.GetGameObject().SetActive(false);
    Release({270, 200});
    b.GetGameObject().SetActive(true);
    Press({270, 200});
    b.SetInteractable(false);
    Release({270, 200});
    EXPECT_TRUE(log.empty());
}

TEST_F(Clicks, ListenersAddedOrRemovedDuringAClickApplyFromTheNextClick)
{
    Button& b = MakeButton("Buy", canvas, {540, 400}, {600, 200});
    std::vector<std::string> calls;
    b.AddListener([&] {
        calls.push_back("first");
        // What a shop tile does when it is set up again inside its own click.
        b.RemoveAllListeners();
        b.AddListener([&] { calls.push_back("new"); });
    });
    b.AddListener([&] { calls.push_back("second"); });

    Tap({270, 200});
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    Tap({270, 200});
    EXPECT_EQ(calls, (std::vector<std::string>{"new"}));

    b.RemoveAllListeners();
    EXPECT_EQ(b.ListenerCount(), 0u);
    calls.clear();
    Tap({270, 200});
    EXPECT_TRUE(calls.empty());
}

TEST_F(Clicks, EachFingerAndTheMouseAreTrackedOnTheirOwn)
{
    Counted("Left", {270, 400}, {400, 200});    // screen x 35..235
    Counted("Right", {810, 400}, {400, 200});   // screen x 305..505
    Press({100, 200}, 1);
    Press({400, 200}, PointerSample::kMouseId);
    Release({400, 200}, 1);  // finger 1 lets go over the other button: no click
    Release({400, 200}, PointerSample::kMouseId);
    EXPECT_EQ(log, (std::vector<std::string>{"Right"}));

    // Two fingers on two buttons in one frame: both click, in the order of the samples.
    log.clear();
    Press({100, 200}, 1);
    Press({400, 200}, 2);
    PointerSample ends[] = {{2, {400, 200}, PointerPhase::Ended}, {1, {100, 200}, PointerPhase::Ended}};
    ui.ProcessPointers(ends);
    EXPECT_EQ(log, (std::vector<std::string>{"Right", "Left"}));
}

TEST_F(Clicks, SmallButtonsStillTakeAFingerSizedTouch)
{
    // 60x60 units is 20 dp; the touch area grows to 144 units (72 screen pixels) about the centre.
    Button& b = Counted("Close", {540, 960}, {60, 60});  // screen centre (270, 480)
    Tap({270 + 34, 480});
    Tap({270, 480 - 34});
    EXPECT_EQ(log.size(), 2u);
    Tap({270 + 37, 480});
    EXPECT_EQ(log.size(), 2u);

    b.SetMinTouchSize({0, 0});  // a dense layout may opt out
    Tap({270 + 20, 480});
    EXPECT_EQ(log.size(), 2u);
    Tap({270 + 10, 480});
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(Clicks, PressedAndDisabledStatesTintTheTargetImage)
{
    Button& b = Counted("Start", {540, 400}, {600, 200});
    UIImage& image = *b.TargetImage();
    image.SetColor({0.2f, 0.6f, 1.0f, 1.0f});
    EXPECT_EQ(image.DrawColor(), image.Color());
    Press({270, 200});
    EXPECT_EQ(image.DrawColor(), image.Color() * b.PressedColor());
    Move({270, 500});  // slid off: not pressed-looking any more
    EXPECT_EQ(image.DrawColor(), image.Color());
    Release({270, 500});
    b.SetInteractable(false);
    EXPECT_EQ(image.DrawColor(), image.Color() * b.DisabledColor());
    EXPECT_TRUE(image.DrawnGrey());

    // Another target image takes over the state; the old one goes back to plain.
    GameObject& other = Box("Other", canvas, {100, 100}, {10, 10});
    UIImage& otherImage = other.AddComponent<UIImage>();
    b.SetTargetImage(&otherImage);
    EXPECT_FALSE(image.DrawnGrey());
    EXPECT_TRUE(otherImage.DrawnGrey());

    // Code that adds the image after the button still gets a greyed image.
    GameObject& late = Box("Late", canvas, {540, 1400}, {300, 150});
    late.AddComponent<Button>().SetInteractable(false);
    UIImage& lateImage = late.AddComponent<UIImage>();
    ui.Layout();
    EXPECT_TRUE(lateImage.DrawnGrey());
}

}  // namespace
