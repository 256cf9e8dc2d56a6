// What the UI controller makes of the shop's buttons and of the end screen's bonus button: money
// taken for a purchase, the skin to wear, and rewarded videos asked with the reward to grant.

#include "ScreensFixture.h"

#include "game/economy/MoneyRewardModel.h"
#include "game/economy/SkinRewardModel.h"
#include "game/skins/PlayerSkinUIView.h"

using Lines = std::vector<std::string>;

namespace {

class SkinsAndRewards : public ScreensTest {
protected:
    GameEventsRecorder recorder;
    PlayerSkinUIView* skin = nullptr;

    void SetUp() override
    {
        store.SetInt(SaveKeyManager::DayNumber, today.day);
        StartGame();
        recorder.Attach(*game);
        GameObject& o = Build(world, R"({"name": "Ninja", "components": [{"type": "PlayerSkinUIView", "_price": 300}]})");
        skin = o.GetComponent<PlayerSkinUIView>();
        ASSERT_NE(skin, nullptr);
    }
};

TEST_F(SkinsAndRewards, BuyingTakesThePriceAndSelectingDressesThePlayerByTheSkinsName)
{
    uiEvents->ButtonBuySkin(*skin);
    uiEvents->ButtonSelectSkin(*skin);
    EXPECT_EQ(recorder.Take(), (Lines{"RemoveMoney(300)", "SelectSkin(Ninja)"}));
    EXPECT_EQ(Showing(), (Lines{"MainMenu"})) << "neither switches the screens";
}

TEST_F(SkinsAndRewards, RewardButtonsAskForAVideoWithANewRewardEachTime)
{
    uiEvents->ButtonGetSkinByReward(*skin);
    ASSERT_EQ(recorder.rewards.size(), 1u);
    auto* skinReward = dynamic_cast<SkinRewardModel*>(recorder.rewards[0].get());
    ASSERT_NE(skinReward, nullptr);
    EXPECT_EQ(skinReward->Skin(), skin);

    // The bonus button, pressed twice on the won level's end screen.
    game->LevelComplete();
    Tap("EndGame/Safe/BonusButton");
    Tap("EndGame/Safe/BonusButton");
    ASSERT_EQ(recorder.rewards.size(), 3u);
    EXPECT_NE(dynamic_cast<MoneyRewardModel*>(recorder.rewards[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<MoneyRewardModel*>(recorder.rewards[2].get()), nullptr);
    EXPECT_NE(recorder.rewards[1], recorder.rewards[2]) << "a reward is never shared between two asks";
    EXPECT_TRUE(Active("EndGame/Safe/BonusButton")) << "asking alone does not hide the bonus";
}

}  // namespace
