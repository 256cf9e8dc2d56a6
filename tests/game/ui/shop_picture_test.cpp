// The shop drawn headless from the real screen set over the start scene and the first level, with
// the real player character and its skins. The picture goes to <build>/screenshots/ to be looked
// at; the checks make sure every tile shows its rarity, its skin and the button of its state.

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Core.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Image.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/UI.h"
#include "game/core/GameCore.h"
#include "game/economy/Economy.h"
#include "game/skins/Skins.h"
#include "game/ui/GameUI.h"
#include "tests/support/GameWorld.h"
#include "tests/support/PictureTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

TEST(ShopPicture, EveryTileShowsItsRaritySkinAndButton)
{
    const int width = 540, height = 960;
    GameWorld game({.graphics = true, .width = width, .height = height});
    World& world = game.world;
    ASSERT_NE(game.platform->GetDisplay(), nullptr) << "no off-screen GL context";
    SceneManager& scenes = game.AddScenes();
    world.AddSystem<PhysicsWorld>();
    world.AddSystem<AnimationSystem>(world);
    auto& ui = world.AddSystem<UISystem>(world);
    Renderer& renderer = game.AddRenderer();
    game.store.SetInt("Bank", 1000);
    game.store.SetInt("Ninja", 1);
    game.controllers = {Construct<CollectableController>(), UIControllerEntry(), Construct<SkinController>()};

    auto draw = [&] {
        game.platform->PumpEvents(world);
        world.RunFrame();
        Image shot = renderer.ReadScreen();
        game.platform->Present();
        return shot;
    };
    ASSERT_TRUE(scenes.LoadSceneNow("Start"));
    scenes.LoadScene("Level0");
    draw();
    draw();
    ASSERT_NE(UIEvents::Current, nullptr);
    auto* shop = world.FindObjectOfType<ShopMenuView>(true);
    ASSERT_NE(shop, nullptr);
    ASSERT_GE(shop->Skins().size(), 9u) << "three skins of each rarity on the player";

    UIEvents::Current->ButtonShop();
    Image shot = draw();
    ASSERT_EQ(shot.width, width);
    std::filesystem::create_directories(LEGWORK_BINARY_DIR "/screenshots");
    EXPECT_TRUE(SavePng(shot, LEGWORK_BINARY_DIR "/screenshots/shop-540x960.png", world.GetLog()));

    ui.Layout();
    GameObject* grid = world.FindObject("Ui")->FindChild("Shop/Safe/Grid");
    ASSERT_NE(grid, nullptr);
    auto pixelIn = [&](GameObject& o, float fx, float fy) {
        UIRect r = o.GetComponent<RectTransform>()->ScreenRect();
        int x = int(r.x + r.width * fx);
        int y = int(height - (r.y + r.height * fy));
        return shot.At(x, y);
    };
    const unsigned rarityColour[] = {0x56648c, 0x3a7de8, 0xfab040};  // the tile backgrounds near their top
    int index = 0;
    for (GameObject* tile : grid->Children()) {
        SCOPED_TRACE(tile->Name());
        PlayerSkinUIView& skin = *shop->Skins()[static_cast<size_t>(index++)];
        Rgba8 corner = pixelIn(*tile, 0.12f, 0.96f);
        EXPECT_TRUE(picture::NearRgb(corner, rarityColour[static_cast<int>(skin.Rarity())], 40))
            << skin.GetGameObject().Name() << " background " << int(corner.r) << "," << int(corner.g) << "," << int(corner.b);
        // The skin's picture: something other than the background in the middle of the picture.
        GameObject& picture = *tile->FindChild("Picture");
        int differing = 0;
        Rgba8 backdrop = pixelIn(picture, 0.05f, 0.5f);
        for (float fy = 0.2f; fy < 0.9f; fy += 0.05f)
            differing += !picture::NearRgb(pixelIn(picture, 0.5f, fy), (unsigned(backdrop.r) << 16) | (unsigned(backdrop.g) << 8) | backdrop.b, 20);
        EXPECT_GT(differing, 5) << skin.GetGameObject().Name() << " shows its picture";
        // The button's face, above its label. Buttons that take no click are drawn in grey.
        Rgba8 face = pixelIn(*tile->FindChild("Button"), 0.5f, 0.9f);
        const unsigned grey = 0x6e7282, green = 0x44d079, purple = 0x9a6cf5, blue = 0x6284f7;
        unsigned expected = grey;
        if (skin.State() == SkinState::Unlocked) expected = blue;
        if (skin.State() == SkinState::Locked && skin.Type() == SkinType::ShopReward) expected = purple;
        if (skin.State() == SkinState::Locked && skin.Type() == SkinType::VorinDollar && skin.Price() <= 1000)
            expected = green;
        if (expected == grey) {
            // Grey over the tile: no strong colour of its own.
            int spread = std::max({face.r, face.g, face.b}) - std::min({face.r, face.g, face.b});
            EXPECT_LT(spread, 70) << skin.GetGameObject().Name() << " button " << int(face.r) << "," << int(face.g)
                                  << "," << int(face.b);
        } else {
            EXPECT_TRUE(picture::NearRgb(face, expected, 45)) << skin.GetGameObject().Name() << " button " << int(face.r) << ","
                                                  << int(face.g) << "," << int(face.b);
        }
    }
}
