// The end screen's bonus with the real coin controller: the video's reward pays the level money
// three more times into the bank, the button hides at once, the label shows four times the level
// money from the next frame on, and the next won level offers the bonus again.

#include "ScreensFixture.h"

#include "game/economy/CollectableController.h"

using Lines = std::vector<std::string>;

namespace {

class Bonus : public ScreensTest {
protected:
    GameEventsRecorder recorder;

    void SetUp() override
    {
        beforeUI = [](MainController& main) { return std::make_unique<CollectableController>(main); };
        store.SetInt(SaveKeyManager::DayNumber, today.day);
        store.SetInt(SaveKeyManager::Bank, 500);
        StartGame();
        recorder.Attach(*game);
    }
    void WinWith(int coins)
    {
        Tap("MainMenu/Safe/StartButton");
        for (int i = 0; i < coins; ++i) game->AddMoney(100);
        game->LevelComplete();
        Frames(1);
    }
};

TEST_F(Bonus, TheRewardHidesTheButtonAndTheLabelShowsFourTimesTheLevelMoneyFromTheNextFrame)
{
    WinWith(3);
    EXPECT_EQ(Label("EndGame/Safe/MoneyText"), "300");
    EXPECT_EQ(Label("InGame/Safe/Bank/Amount"), "800");
    ASSERT_TRUE(Active("EndGame/Safe/BonusButton"));

    Tap("EndGame/Safe/BonusButton");
    ASSERT_EQ(recorder.rewards.size(), 1u);
    recorder.rewards[0]->RewardPlayer();  // as the ad side does once the video has been watched
    EXPECT_FALSE(Active("EndGame/Safe/BonusButton"));
    EXPECT_EQ(Label("EndGame/Safe/MoneyText"), "300") << "the new amount arrives with the next frame";
    Frames(1);
    EXPECT_EQ(Label("EndGame/Safe/MoneyText"), "1200");
    EXPECT_EQ(Label("InGame/Safe/Bank/Amount"), "1700");
    EXPECT_EQ(store.GetInt(SaveKeyManager::Bank), 1700);

    // The next won level offers it again, with that level's money.
    Tap("EndGame/Safe/NextLevelButton");
    WinWith(1);
    EXPECT_TRUE(Active("EndGame/Safe/BonusButton"));
    EXPECT_EQ(Label("EndGame/Safe/MoneyText"), "100");
}

TEST_F(Bonus, ALostLevelOffersNoBonusAndTheBankMayShowBelowZero)
{
    game->RemoveMoney(750);  // a purchase the shop should not have offered
    Frames(1);
    EXPECT_EQ(Label("InGame/Safe/Bank/Amount"), "-250");
    Tap("MainMenu/Safe/StartButton");
    game->LevelFailed();
    Frames(1);
    EXPECT_FALSE(Active("EndGame/Safe/BonusButton"));
    Tap("EndGame/Safe/BonusButton");
    EXPECT_TRUE(recorder.rewards.empty());
}

}  // namespace
