// Touch input: what the touch source and the mouse source raise, frame by frame.

#include "engine/core/Core.h"
#include "engine/input/PointerInput.h"
#include "engine/input/ScriptedPointerSource.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/ControllerList.h"
#include "game/core/CoreComponents.h"
#include "game/core/InputEvents.h"
#include "game/core/MainController.h"
#include "game/input/InputController.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Heard = std::vector<std::string>;


// Hears every touch event and files it under the frame it came in.
struct TouchProbe : Component {
    // Keyed by the world's frame number. A frame gets an entry only when something is heard in it,
    // and its events keep the order they came in.
    std::map<int64_t, Heard> frames;
    void Add(std::string what) { frames[GetTime().FrameCount()].push_back(std::move(what)); }
    // Whole coordinates print without decimals, 200.0f as "200", and the expected strings rely on
    // that.
    void Began(Vector2 p) { Add(fmt::format("began {},{}", p.x, p.y)); }
    void Moved(Vector2 p) { Add(fmt::format("moved {},{}", p.x, p.y)); }
    void Stationary() { Add("stationary"); }
    void Ended() { Add("ended"); }
    void Cancelled() { Add("cancelled"); }
};

// The least a field reader can be for setting a plain bool. Object and asset lookups do nothing
// because a bool needs neither, and a warning while reading fails the test.
struct FieldSetter final : FieldReader {
    void Warn(std::string_view message) override { ADD_FAILURE() << message; }
    void ResolveObject(const Json&, std::function<std::string(GameObject*)>) override {}
    std::shared_ptr<const void> LoadAsset(std::type_index, const std::string&) override { return nullptr; }
    std::string TypeName(std::type_index) const override { return {}; }
};

// A world with pointer input fed by a script, the input hub with a probe on it, and a main
// controller whose only controller is the input controller.
struct Rig {
    // Has to stand before the world, which is constructed from it; members are initialised in the
    // order they are declared.
    ManualClock clock;
    World world{clock};
    ControllerList controllers{Construct<InputController>()};
    PointerInput* pointer = nullptr;
    // Not owned here: the pointer input holds the source, and this pointer only lets tests add to
    // the script.
    ScriptedPointerSource* script = nullptr;
    TouchProbe* probe = nullptr;
    MainController* main = nullptr;

    explicit Rig(bool useMouse, bool fingerActsAsMouse = true)
    {
        world.GetLog().SetConsole(false);
        pointer = &world.AddSystem<PointerInput>(world);
        pointer->SetSimulateMouseWithTouches(fingerActsAsMouse);
        auto source = std::make_unique<ScriptedPointerSource>();
        // Taken before the move below, which leaves `source` empty.
        script = source.get();
        pointer->SetSource(std::move(source));
        // The list is in place before the main controller is made, as that is where its
        // controllers come from.
        world.SetService<ControllerList>(&controllers);

        auto& hub = world.CreateObject("InputEvents").AddComponent<InputEvents>();
        probe = &world.CreateObject("Probe").AddComponent<TouchProbe>();
        hub.OnTouchBeganEvent.Subscribe(probe, &TouchProbe::Began);
        hub.OnTouchMovedEvent.Subscribe(probe, &TouchProbe::Moved);
        hub.OnTouchStationaryEvent.Subscribe(probe, &TouchProbe::Stationary);
        hub.OnTouchEndedEvent.Subscribe(probe, &TouchProbe::Ended);
        hub.OnTouchCancelledEvent.Subscribe(probe, &TouchProbe::Cancelled);

        // The flag is scene data: set it through the registered field, before the controller wakes.
        ComponentRegistry registry;
        RegisterCoreComponents(registry);
        // The batch holds back waking until EndBatch, which leaves time to write the field on a
        // component that already exists.
        world.BeginBatch();
        main = &world.CreateObject("MainController").AddComponent<MainController>();
        FieldSetter setter;
        registry.Find<MainController>()->fields.Find("_useMouse")->Read(*main, Json(useMouse), setter);
        world.EndBatch();
    }

    // Runs n more frames and returns what every frame so far raised (silent frames are absent).
    std::map<int64_t, Heard> Run(int n)
    {
        // Frame numbers carry on from call to call: after Run(5), Run(4) covers frames 6 to 9.
        // Scripts count the same way, so a later script has to name later frames.
        for (int i = 0; i < n; ++i) {
            clock.Advance(1.0 / 60.0);
            world.RunFrame();
        }
        return probe->frames;
    }
};

// Most cases use one rig; the flag is chosen per test.
class InputTest : public ::testing::Test {
protected:
    std::unique_ptr<Rig> rig;
    ScriptedPointerSource* script = nullptr;
    MainController* main = nullptr;

    void MakeMain(bool useMouse)
    {
        rig = std::make_unique<Rig>(useMouse);
        script = rig->script;
        main = rig->main;
        // Proves that the flag written through the field reached the controller, without which a
        // test could run on the wrong source.
        ASSERT_EQ(main->UseMouse(), useMouse);
    }
    std::map<int64_t, Heard> Run(int n) { return rig->Run(n); }
};

TEST_F(InputTest, ATouchDraggedReportsWhereItWentDownThenWhereItIsNow)
{
    MakeMain(false);
    script->PressAt(1, {200, 400}).MoveAt(2, {230, 400}).MoveAt(3, {260, 400});
    // The whole map is compared, so an extra event or an unexpected frame fails the test as surely
    // as a missing one.
    EXPECT_EQ(Run(3), (std::map<int64_t, Heard>{
                          {1, {"began 200,400"}}, {2, {"moved 230,400"}}, {3, {"moved 260,400"}}}));
}

TEST_F(InputTest, OnlyTheFirstFingerIsReported)
{
    MakeMain(false);
    // The last argument is the finger's number, 0 for the first. Finger 1 goes down in frame 2 and
    // moves in frame 3, yet both frames report only that finger 0 rests.
    script->PressAt(1, {100, 100})
        .PressAt(2, {300, 300}, PointerDevice::Touch, 1)
        .MoveAt(3, {350, 300}, PointerDevice::Touch, 1)
        .MoveAt(4, {120, 100}, PointerDevice::Touch, 0);
    EXPECT_EQ(Run(4), (std::map<int64_t, Heard>{
                          {1, {"began 100,100"}}, {2, {"stationary"}}, {3, {"stationary"}}, {4, {"moved 120,100"}}}));
}

TEST_F(InputTest, ARestingFingerIsStationaryEveryFrameAndEndsOnce)
{
    MakeMain(false);
    script->PressAt(1, {50, 60}).ReleaseAt(5, {50, 60});
    // The release frame holds "ended" alone, without a last "stationary", and frames 6 to 8 are
    // silent.
    EXPECT_EQ(Run(8), (std::map<int64_t, Heard>{{1, {"began 50,60"}},
                                                 {2, {"stationary"}},
                                                 {3, {"stationary"}},
                                                 {4, {"stationary"}},
                                                 {5, {"ended"}}}));
}

TEST_F(InputTest, ACancelledTouchIsReportedAsCancelled)
{
    MakeMain(false);
    script->PressAt(1, {50, 60}).CancelAt(2, {50, 60});
    EXPECT_EQ(Run(4), (std::map<int64_t, Heard>{{1, {"began 50,60"}}, {2, {"cancelled"}}}));
}

TEST_F(InputTest, TheMouseReportsInPixelsAndRunsItsThreeTestsInOrder)
{
    MakeMain(true);
    script->PressAt(1, {200, 400}, PointerDevice::Mouse)
        .MoveAt(2, {260, 400}, PointerDevice::Mouse)
        .MoveAt(3, {200, 400}, PointerDevice::Mouse)
        .ReleaseAt(4, {200, 400}, PointerDevice::Mouse);
    // The press frame also counts as held, hence "stationary" right after "began". While held, the
    // position is compared with the press point and not with the last frame: in frame 3 the mouse
    // has travelled from 260 back to 200, yet it is stationary because it is where it went down.
    EXPECT_EQ(Run(6), (std::map<int64_t, Heard>{{1, {"began 200,400", "stationary"}},
                                                 {2, {"moved 260,400"}},
                                                 {3, {"stationary"}},
                                                 {4, {"ended"}}}));
}

TEST(MouseSource, ADragSteersLikeAFingerDrag)
{
    // The player runs along (moved - began): every way of dragging must give the same payloads.
    struct Case {
        const char* name;
        bool useMouse;
        PointerDevice device;
        bool fingerActsAsMouse;
    };
    const Case cases[] = {
        {"finger, touch source", false, PointerDevice::Touch, false},
        {"mouse, mouse source", true, PointerDevice::Mouse, false},
        {"finger acting as the mouse, mouse source", true, PointerDevice::Touch, true},
    };
    std::vector<std::map<int64_t, Heard>> heard;
    for (const Case& c : cases) {
        Rig rig(c.useMouse, c.fingerActsAsMouse);
        // The press comes in frame 1, the four moves in frames 2 to 5 and the release in frame 6;
        // eight frames leave two to show anything late.
        rig.script->DragAt(1, {200, 400}, {300, 480}, 4, c.device);
        heard.push_back(rig.Run(8));
        // The mouse source adds a "stationary" in the press frame that the touch source does not,
        // and it steers nothing. A frame emptied here keeps its entry, so the maps still differ if
        // only one way of dragging raised events in it.
        for (auto& [frame, events] : heard.back()) std::erase(events, "stationary");
    }
    for (size_t i = 1; i < heard.size(); ++i) EXPECT_EQ(heard[i], heard[0]) << cases[i].name;
    // The loop shows only that the three agree. These lines pin the first one to real values, so
    // that three equally wrong or empty results cannot pass.
    EXPECT_EQ(heard[0][1], Heard{"began 200,400"});
    EXPECT_EQ(heard[0][5], Heard{"moved 300,480"});
    EXPECT_EQ(heard[0][6], Heard{"ended"});
}

TEST(Sources, EachSourceIgnoresTheOtherDevice)
{
    struct Case {
        const char* name;
        bool useMouse;
        PointerDevice device;
    };
    for (Case c : {Case{"touch source, mouse", false, PointerDevice::Mouse},
                   Case{"mouse source, touches not acting as the mouse", true, PointerDevice::Touch}}) {
        SCOPED_TRACE(c.name);
        // With fingers not acting as the mouse, a touch must not reach the mouse source, which is
        // what the second case needs.
        Rig rig(c.useMouse, false);
        rig.script->PressAt(1, {10, 10}, c.device).MoveAt(2, {20, 20}, c.device).ReleaseAt(3, {20, 20}, c.device);
        EXPECT_TRUE(rig.Run(5).empty());
    }
}

TEST_F(InputTest, NothingIsRaisedWithoutActivityOrWhileInactive)
{
    MakeMain(false);
    EXPECT_TRUE(Run(5).empty());

    main->GetController<InputController>()->Disable();
    EXPECT_FALSE(main->GetController<InputController>()->IsActive());
    // Five frames have already run, so the script starts at 6. Run returns everything heard since
    // the rig was made, so the last check covers both halves of the test.
    script->PressAt(6, {1, 2}).MoveAt(7, {3, 4}).ReleaseAt(8, {3, 4});
    EXPECT_TRUE(Run(4).empty());
}

}  // namespace
