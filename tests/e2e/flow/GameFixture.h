#pragma once
// The whole game in the test's process, set up as the binary sets it up (headless, a store in a
// scratch folder, a fixed seed), played through a finger: taps on the buttons where the layout put
// them, drags, and, where a level only has to be won, the autoplayer's finger.

#include "app/EngineSetup.h"
#include "app/GameSetup.h"
#include "engine/app/CommandLine.h"
#include "engine/app/Platform.h"
#include "engine/core/Core.h"
#include "engine/input/PointerInput.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/autoplay/AutoPlayer.h"
#include "tests/support/HeadlessGL.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace e2e {

// The test's finger; while an autopilot is set, its touches come first.
class Finger final : public PointerSource {
public:
    std::unique_ptr<AutoPlayer> autopilot;
    std::vector<InputEvent> queued;

    void Poll(const Time& time, std::vector<InputEvent>& out) override
    {
        if (autopilot) autopilot->Poll(time, out);
        out.insert(out.end(), queued.begin(), queued.end());
        queued.clear();
    }
};

class GameFixture : public ::testing::Test {
protected:
    static constexpr int64_t kFinger = 3;

    std::filesystem::path folder;
    CommandLine options;
    std::unique_ptr<Platform> platform;
    std::unique_ptr<World> world;
    std::unique_ptr<LogCapture> log;
    Finger* finger = nullptr;

    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "legwork-flow-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        options.headless = true;
        options.seed = 1;
        options.storePath = (folder / "store.sqlite").string();
        options.contentDir = LEGWORK_CONTENT_DIR;
    }

    void TearDown() override
    {
        log.reset();
        world.reset();
        platform.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // Values to find in the store when the game starts.
    void Seed(const std::function<void(KeyValueStore&)>& fill)
    {
        Log quiet;
        quiet.SetConsole(false);
        KeyValueStore store(quiet, options.storePath);
        fill(store);
        ASSERT_TRUE(store.Flush());
    }

    void Start()
    {
        PlatformOptions po;
        po.frameStep = options.dt;
        po.graphics = false;
        ASSERT_TRUE(OpenHeadless(platform, world, po));
        log = std::make_unique<LogCapture>(world->GetLog());
        world->GetRandom().Seed(*options.seed);
        SetUpEngine(*world, options);
        ASSERT_TRUE(SetUpGame(*world, options));
        auto source = std::make_unique<Finger>();
        finger = source.get();
        world->GetSystem<PointerInput>()->SetSource(std::move(source));
        Frames(30);
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) RunPlatformFrame(*platform, *world);
    }

    // Runs frames until `done` holds (true) or `limit` frames have gone (false).
    bool FramesUntil(const std::function<bool()>& done, int limit)
    {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    // The clickable button on screen with this caption (or object name), as a person sees it.
    Button* Visible(const std::string& caption, bool clickable = true) const
    {
        for (Button* button : world->FindObjectsOfType<Button>()) {
            if (clickable && !button->CanBeClicked()) continue;
            Text* label = button->GetGameObject().GetComponentInChildren<Text>();
            if ((label && label->GetText() == caption) || button->GetGameObject().Name() == caption) return button;
        }
        return nullptr;
    }

    void Touch(InputEventType type, Vector2 at)
    {
        InputEvent e;
        e.type = type;
        e.fingerId = kFinger;
        e.position = at;
        finger->queued.push_back(e);
    }

    // A tap in the middle of the button, where the layout put it.
    void Tap(const std::string& caption)
    {
        Button* button = Visible(caption);
        ASSERT_NE(button, nullptr) << caption << " is not on the screen";
        Vector2 at = button->GetGameObject().GetComponent<RectTransform>()->ScreenRect().Center();
        Touch(InputEventType::TouchDown, at);
        Frames(2);
        Touch(InputEventType::TouchUp, at);
        Frames(3);
    }

    // Taps until the screen has taken it (a full-screen advertisement between levels takes every
    // touch until it closes).
    void TapUntilGone(const std::string& caption)
    {
        for (int i = 0; i < 40 && Visible(caption); ++i) {
            Tap(caption);
            Frames(15);
        }
        ASSERT_EQ(Visible(caption), nullptr) << caption << " never took the tap";
    }

    // Lets the autoplayer win the level on show (from its main menu) within a few attempts.
    void PlayToWin()
    {
        finger->autopilot = std::make_unique<AutoPlayer>(*world, 1, 4);
        ASSERT_TRUE(FramesUntil([&] { return finger->autopilot->Done(); }, 60 * 60 * 5));
        Frames(2);  // its finger leaves the screen
        ASSERT_EQ(finger->autopilot->LevelsWon(), 1);
        finger->autopilot.reset();
    }

    bool Loaded(const std::string& scene) const { return world->GetSystem<SceneManager>()->IsLoaded(scene); }

    std::optional<int> Stored(const std::string& key) const
    {
        return world->GetService<KeyValueStore>()->GetInt(key);
    }
};

// The suite name of the tests that use it as it is.
using Game = GameFixture;

}  // namespace e2e
