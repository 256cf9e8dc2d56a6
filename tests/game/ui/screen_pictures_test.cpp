// Each screen drawn headless over the start scene and the first level, at the two portrait sizes
// the game is laid out for. The pictures go to <build>/screenshots/ to be looked at; the checks
// make sure the buttons are drawn where the layout puts them.

#include "engine/core/Core.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Image.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/UI.h"
#include "game/core/GameCore.h"
#include "game/ui/GameUI.h"
#include "tests/support/GameWorld.h"
#include "tests/support/PictureTools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {


// The start scene and Level0 with the engine systems that draw them, on an off-screen context.
class ScreenPictures : public GameWorld {
public:
    // Takes the size of the off-screen picture in pixels. The fixed date keeps the pictures, and
    // whether the daily tutorial opens, independent of the day the test runs on.
    ScreenPictures(int width, int height) : GameWorld({.graphics = true, .width = width, .height = height})
    {
        AddScenes();
        world.AddSystem<PhysicsWorld>();
        ui = &world.AddSystem<UISystem>(world);
        AddRenderer();
        controllers = {UIControllerEntry()};
        world.SetDateSource([] { return LocalDate{2024, 5, 17, 138}; });
    }

    // Must succeed before anything else is used. Start is loaded at once, Level0 is requested
    // after it, and two frames run before the check. The result is false if Start fails to load or
    // if one of the three event objects is absent, which lets the test dereference them without
    // checks of its own.
    bool Load()
    {
        if (!scenes->LoadSceneNow("Start")) return false;
        scenes->LoadScene("Level0");
        Draw();
        Draw();
        return GameEvents::Current && UIEvents::Current && InputEvents::current;
    }

    // Runs one whole frame, so anything changed since the last call is laid out and drawn before
    // the picture is taken.
    Image Draw()
    {
        platform->PumpEvents(world);
        world.RunFrame();
        // Read before Present: once buffers are swapped, GL leaves the contents of the back buffer
        // undefined.
        Image shot = renderer->ReadScreen();
        platform->Present();
        return shot;
    }

    // Same orientation as the picture, so y0 is the upper edge and y1 the lower one, and
    // coordinates can go straight to Image::At.
    struct Box {
        int x0, y0, x1, y1;  // picture pixels, y from the top
        int Cx() const { return (x0 + x1) / 2; }
        int Cy() const { return (y0 + y1) / 2; }
    };
    // The path is relative to Ui. A missing object is recorded as a failure and gives an empty
    // box, so the remaining screens are still drawn and saved. The box reflects the last layout,
    // so draw a frame first.
    Box BoxOf(const std::string& path) const
    {
        GameObject* o = world.FindObject("Ui") ? world.FindObject("Ui")->FindChild(path) : nullptr;
        if (!o) {
            ADD_FAILURE() << "no Ui/" << path;
            return {0, 0, 0, 0};
        }
        UIRect r = o->GetComponent<RectTransform>()->ScreenRect();
        int h = renderer->ScreenHeight();
        // ScreenRect counts y from the bottom, pictures from the top. On a 960 high screen a rect
        // with y 100 and height 50 gives y0 = 960 - 150 = 810 and y1 = 960 - 100 = 860. Adding 0.5
        // before the cut to int rounds to the nearest pixel.
        return {int(r.x + 0.5f), int(h - (r.y + r.height) + 0.5f), int(r.x + r.width + 0.5f), int(h - r.y + 0.5f)};
    }

    UISystem* ui = nullptr;
};

TEST(ScreenPictures, EveryScreenIsDrawnWithItsButtonsWhereTheLayoutPutsThem)
{
    const unsigned orange = 0xff7a3d, blue = 0x4c6ef5, green = 0x43c59e;
    std::filesystem::create_directories(LEGWORK_BINARY_DIR "/screenshots");
    for (auto [width, height] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        std::string size = std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(size);
        // A new world for each size; the event objects fetched below belong to it and are fetched
        // again on every pass.
        ScreenPictures screen(width, height);
        ASSERT_NE(screen.platform->GetDisplay(), nullptr) << "no off-screen GL context";
        ASSERT_TRUE(screen.Load());
        GameEvents& game = *GameEvents::Current;
        UIEvents& buttons = *UIEvents::Current;

        // Draws a new frame before saving, so call it after the state change to be pictured. The
        // image is returned for the colour checks.
        auto shoot = [&](const std::string& name) {
            Image shot = screen.Draw();
            EXPECT_EQ(shot.width, width);
            EXPECT_TRUE(SavePng(shot, LEGWORK_BINARY_DIR "/screenshots/screen-" + name + "-" + size + ".png",
                                screen.world.GetLog()));
            return shot;
        };
        // A button's colour shows beside its centre, a quarter of its width in (away from the label).
        auto expectButton = [&](const Image& shot, const std::string& path, unsigned colour) {
            auto box = screen.BoxOf(path);
            // The sample point is an eighth of the width in from the left edge: a button from x 70
            // to 470 is read at 70 + 400 / 8 = 120, halfway up.
            int x = box.x0 + (box.x1 - box.x0) / 8;
            Rgba8 p = shot.At(x, box.Cy());
            EXPECT_TRUE(picture::NearRgb(p, colour)) << path << " " << int(p.r) << "," << int(p.g) << "," << int(p.b) << " at " << x
                                         << "," << box.Cy() << " in " << box.x0 << "," << box.y0 << "-" << box.x1 << ","
                                         << box.y1;
            EXPECT_GT(box.y0, 0) << path << " inside the screen";
            // The lowest 8 % of the height is kept for the banner. In integer arithmetic the limit
            // is 883 for a height of 960 and 1766 for 1920.
            EXPECT_LT(box.y1, height * 92 / 100) << path << " above the ad banner strip";
        };

        Image menu = shoot("main-menu");
        expectButton(menu, "MainMenu/Safe/StartButton", orange);
        expectButton(menu, "MainMenu/Safe/ShopButton", blue);

        game.GetBank(1250);
        buttons.ButtonStartGame();  // a new day: the tutorial opens over the in-game overlay
        shoot("tutorial");
        // A touch goes in between the two pictures, so the first has the tutorial and the second
        // the overlay by itself.
        InputEvents::current->TouchBeganEvent({10.0f, 10.0f});
        Image inGame = shoot("in-game");
        auto pause = screen.BoxOf("InGame/Safe/PauseButton");
        // The limit is the top fifth: 192 pixels of 960, 384 of 1920.
        EXPECT_LT(pause.y1, height / 5) << "the pause button sits at the top";

        buttons.ButtonPauseGame();
        // The picture is drawn before expectButton looks up the box, so the colour and the box
        // come from the same frame.
        expectButton(shoot("pause"), "Pause/Safe/Card/ResumeButton", orange);
        buttons.ButtonResumeGame();

        game.GetCurrentMoney(300);
        game.LevelComplete();
        Image won = shoot("end-won");
        expectButton(won, "EndGame/Safe/NextLevelButton", orange);
        expectButton(won, "EndGame/Safe/BonusButton", green);

        // Back through the menu into a new level, so the lost screen is reached from play and not
        // straight from the won one.
        buttons.ButtonNextLevel();
        buttons.ButtonStartGame();
        game.LevelFailed();
        expectButton(shoot("end-lost"), "EndGame/Safe/RestartButton", orange);

        buttons.ButtonRestartGame();
        buttons.ButtonShop();
        Image shop = shoot("shop");
        auto close = screen.BoxOf("Shop/Safe/Close");
        // Read 6 pixels in from the left edge, at half height, where the button's own face shows
        // beside its label.
        EXPECT_TRUE(picture::NearRgb(shop.At(close.x0 + 6, close.Cy()), 0x34457a)) << "the shop's close button";
    }
}

}  // namespace
