// Coins earned in a level buy a skin in the shop; the selected skin is what the player wears in
// the next level, and the store keeps the bank, the skin's state and the selection.

#include "GameFixture.h"

#include "engine/core/GameObject.h"
#include "game/core/MainController.h"

namespace e2e {
namespace {

TEST_F(Game, EarnCoinsThenBuyAndSelectASkinThePlayerWearsNext)
{
    Seed([](KeyValueStore& store) {
        store.SetInt("LevelNumber", 1);  // the straight run with its lines of coins
        store.SetInt("Bank", 250);
    });
    Start();
    PlayToWin();
    const int earned = Stored("Bank").value_or(0) - 250;
    ASSERT_GE(earned, 100) << "coins were picked up on the way";
    Tap("NEXT LEVEL");
    ASSERT_TRUE(FramesUntil([&] { return Loaded("Level2") && Visible("PLAY") != nullptr; }, 600));

    TapUntilGone("SHOP");
    ASSERT_NE(Visible("SELECTED", false), nullptr) << "the default skin is worn";
    ASSERT_NE(Visible("300"), nullptr) << "the 300-coin skin is for sale";
    Tap("300");
    EXPECT_EQ(Stored("Bank"), 250 + earned - 300);
    EXPECT_EQ(Stored("Sporty"), 1) << "unlocked";
    Tap("SELECT");
    EXPECT_EQ(Stored("Sporty"), 2) << "selected";
    EXPECT_EQ(Stored("Default"), 1) << "the old skin is unlocked, no longer selected";
    EXPECT_EQ(world->GetService<KeyValueStore>()->GetString("SelectedSkin"), std::optional<std::string>("Sporty"));

    Tap("Close");
    ASSERT_NE(Visible("PLAY"), nullptr) << "back on the main menu";
    TapUntilGone("PLAY");
    Frames(30);
    GameObject* player = world->FindObjectOfType<MainController>()->PlayerObject();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->FindChild("Model/Sporty")->ActiveInHierarchy());
    EXPECT_FALSE(player->FindChild("Model/Skins/Default")->ActiveInHierarchy());
}

}  // namespace
}  // namespace e2e
