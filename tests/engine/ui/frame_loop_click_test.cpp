// Clicks through the real frame loop: pointer input read at the start of the frame, the click
// delivered before any Update, and the same touch still there for the game to read.

#include "engine/core/Core.h"
#include "engine/input/PointerInput.h"
#include "engine/input/ScriptedPointerSource.h"
#include "engine/ui/UI.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Stands in for the game's touch handling: what it sees in its Update, frame by frame.
struct TouchReader : Component {
    struct Seen {
        int64_t frame;
        int touches;
        TouchPhase phase;
        int clicksBefore;
    };
    const int* clicks = nullptr;
    std::vector<Seen> seen;
    void Update() override
    {
        auto& input = *GetWorld().GetSystem<PointerInput>();
        TouchPhase phase = input.TouchCount() > 0 ? input.GetTouch(0).phase : TouchPhase::Canceled;
        seen.push_back({GetTime().FrameCount(), input.TouchCount(), phase, *clicks});
    }
};

class FrameLoopClicks : public ::testing::Test {
protected:
    ManualClock clock;
    World world{clock};
    PointerInput& input = world.AddSystem<PointerInput>(world);
    UISystem& ui = world.AddSystem<UISystem>(world);
    int clicks = 0;
    Button* button = nullptr;
    TouchReader* reader = nullptr;
    ScriptedPointerSource* script = nullptr;

    void SetUp() override
    {
        ui.SetScreenSize({540, 960});
        GameObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& o = world.CreateObject("Start", &canvas);
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt.SetSizeDelta({600, 200});  // screen (120..420, 430..530)
        o.AddComponent<UIImage>();
        button = &o.AddComponent<Button>();
        button->AddListener([this] { ++clicks; });
        reader = &world.CreateObject("Game").AddComponent<TouchReader>();
        reader->clicks = &clicks;
        auto source = std::make_unique<ScriptedPointerSource>();
        script = source.get();
        input.SetSource(std::move(source));
    }
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(1.0 / 60.0);
            world.RunFrame();
        }
    }
};

TEST_F(FrameLoopClicks, TheClickComesBeforeUpdateAndTheGameStillSeesTheTouch)
{
    script->PressAt(2, {270, 480}).ReleaseAt(4, {275, 470});
    Run(5);
    EXPECT_EQ(clicks, 1) << "one finger, one click, though the finger also plays the mouse";
    ASSERT_GE(reader->seen.size(), 4u);
    // Frame 2: the game reads the touch that pressed the button; frame 4: it reads the release,
    // and the click has already run.
    const auto& began = reader->seen[1];
    EXPECT_EQ(began.frame, 2);
    EXPECT_EQ(began.touches, 1);
    EXPECT_EQ(began.phase, TouchPhase::Began);
    EXPECT_EQ(began.clicksBefore, 0);
    const auto& ended = reader->seen[3];
    EXPECT_EQ(ended.frame, 4);
    EXPECT_EQ(ended.phase, TouchPhase::Ended);
    EXPECT_EQ(ended.clicksBefore, 1);
}

TEST_F(FrameLoopClicks, TheMouseClicksToo)
{
    script->PressAt(2, {270, 480}, PointerDevice::Mouse)
        .ReleaseAt(3, {270, 480}, PointerDevice::Mouse)
        .PressAt(5, {270, 480}, PointerDevice::Mouse)
        .ReleaseAt(6, {270, 900}, PointerDevice::Mouse);  // let go off the button
    Run(8);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
}

}  // namespace
