// The bank and the level money: what each money event does to them and to the stored "Bank", the
// values raised every frame, and the two rewards.

#include "EconomyFixture.h"

#include <limits>
#include <vector>

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// The two amounts the controller keeps, used both as a state to start from and as a result to
// expect.
struct Counters {
    int bank;
    int money;
};

// Brings the controller to a bank and a level money: the bank through the store (read at
// construction), the level money through picked-up value that is then taken out of the bank again.
void Reach(EconomyFixture& t, Counters c)
{
    // Adding and then removing the same amount leaves the bank as it was, because a removal
    // doesn't touch the level money. For {1000, 250} the bank goes to 1250 and back while the
    // level money stays at 250. Bank and level money together must fit in an int, or the capped
    // bank would come back too low.
    t.store->SetInt(SaveKeyManager::Bank, c.bank);
    t.StartGame();
    if (c.money != 0) {
        t.game->AddMoney(c.money);
        t.game->RemoveMoney(c.money);
    }
    ASSERT_EQ(t.Coins().Bank(), c.bank);
    ASSERT_EQ(t.Coins().Money(), c.money);
}

}  // namespace

TEST_F(EconomyTest, BankIsReadFromTheStoreOnceAtStart)
{
    struct Case {
        const char* name;
        bool stored;
        int value;
        int bank;
    };
    const Case cases[] = {
        {"fresh store", false, 0, 0},
        {"earlier runs", true, 1250, 1250},
        {"negative bank kept as it is", true, -40, -40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeWorld();
        if (c.stored) store->SetInt(SaveKeyManager::Bank, c.value);
        StartGame();
        EXPECT_EQ(Coins().Bank(), c.bank);
        EXPECT_EQ(Coins().Money(), 0);
        // For a fresh store the key must still be absent afterwards, so reading the default must
        // not save it.
        EXPECT_EQ(store->Has(SaveKeyManager::Bank), c.stored) << "reading writes nothing";
    }
}

TEST_F(EconomyTest, MoneyEventsChangeTheCountersAndStoreTheBankAtOnce)
{
    struct Case {
        const char* name;
        Counters before;
        // The raising lambdas capture nothing, so they convert to a plain function pointer.
        void (*raise)(GameEvents&);
        Counters after;
    };
    // A bonus makes the level money four times as large and adds the gain to the bank: 300 becomes
    // 1200, and the 900 gained lifts the bank from 800 to 1700. Near the top, 400 becomes 1600,
    // but the bank has room for only 1000 of the 1200 gained and stops at the maximum. In the last
    // row the fourfold amount itself is past the range of int, so both counters are capped.
    const Case cases[] = {
        {"coin of 100", {500, 200}, [](GameEvents& e) { e.AddMoney(100); }, {600, 300}},
        {"purchase of 300", {1000, 250}, [](GameEvents& e) { e.RemoveMoney(300); }, {700, 250}},
        {"purchase above the bank", {100, 0}, [](GameEvents& e) { e.RemoveMoney(300); }, {-200, 0}},
        {"level start", {800, 450}, [](GameEvents& e) { e.LevelStart(); }, {800, 0}},
        {"bonus with no level money", {800, 0}, [](GameEvents& e) { e.RewardMoney(); }, {800, 0}},
        {"bonus", {800, 300}, [](GameEvents& e) { e.RewardMoney(); }, {1700, 1200}},
        // The counters stop at the ends of int rather than wrap.
        {"coin at the top of the bank", {kMax - 50, 0}, [](GameEvents& e) { e.AddMoney(100); }, {kMax, 100}},
        {"purchase at the bottom", {kMin + 10, 0}, [](GameEvents& e) { e.RemoveMoney(300); }, {kMin, 0}},
        {"bonus near the top", {kMax - 1000, 400}, [](GameEvents& e) { e.RewardMoney(); }, {kMax, 1600}},
        {"bonus too big to count", {0, kMax / 2}, [](GameEvents& e) { e.RewardMoney(); }, {kMax, kMax}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeWorld();
        Reach(*this, c.before);
        c.raise(*game);
        EXPECT_EQ(Coins().Bank(), c.after.bank);
        EXPECT_EQ(Coins().Money(), c.after.money);
        // No frame runs between the raise and this check, so the save can't be left to the next
        // update.
        EXPECT_EQ(StoredBank(), c.after.bank) << "stored before the raise returns";
    }
}

TEST_F(EconomyTest, BankSurvivesARestartThroughTheStore)
{
    StartGame();
    game->AddMoney(100);
    game->AddMoney(40);
    game->RemoveMoney(90);
    // Keeping the store but not the world imitates a restart. The bank comes back as 100 + 40 - 90
    // = 50, while the 140 of level money is lost with the old controller.
    MakeWorld(/*keepStore=*/true);
    StartGame();
    EXPECT_EQ(Coins().Bank(), 50);
    EXPECT_EQ(Coins().Money(), 0) << "the level money is never stored";
}

TEST_F(EconomyTest, MoneyRewardMultipliesEachTimeItIsGranted)
{
    Reach(*this, {0, 100});
    MoneyRewardModel reward;
    EXPECT_EQ(reward.ToString(), "MoneyRewardModel");

    // Each grant works on the level money as the last one left it: 100 becomes 400 and the bank
    // gains 300, then 400 becomes 1600 and the bank gains 1200, for 1500 in all.
    reward.RewardPlayer();
    EXPECT_EQ(Coins().Money(), 400);
    EXPECT_EQ(Coins().Bank(), 300);
    reward.RewardPlayer();
    EXPECT_EQ(Coins().Money(), 1600);
    EXPECT_EQ(Coins().Bank(), 1500);
    EXPECT_EQ(StoredBank(), 1500);
}

TEST_F(EconomyTest, RewardsWithoutAHubDoNothing)
{
    StartGame();
    GameObject& skinObject = world->CreateObject("Gold");
    auto& skin = skinObject.AddComponent<PlayerSkinUIView>();
    SkinRewardModel skinReward(skin);
    MoneyRewardModel money;
    world->Destroy(game->GetGameObject());
    // The frame lets the destruction take effect. The check after it makes sure that the rewards
    // really run without a current hub.
    Frames(1);
    ASSERT_EQ(GameEvents::Current, nullptr);
    money.RewardPlayer();
    skinReward.RewardPlayer();
    EXPECT_EQ(Coins().Bank(), 0);
}

TEST_F(EconomyTest, EveryFrameRaisesTheLevelMoneyThenTheBank)
{
    struct Listener : Component {
        std::vector<std::string> heard;
        void Money(int v) { heard.push_back("money " + std::to_string(v)); }
        void Bank(int v) { heard.push_back("bank " + std::to_string(v)); }
    };
    store->SetInt(SaveKeyManager::Bank, 70);
    StartGame();
    // The listener is made after the game has started, so it doesn't hear the values raised on the
    // first frame.
    auto& listener = world->CreateObject("Screens").AddComponent<Listener>();
    game->OnGetCurrentMoney.Subscribe(&listener, &Listener::Money);
    game->OnGetBank.Subscribe(&listener, &Listener::Bank);

    Frames(1);
    game->AddMoney(30);
    Frames(1);
    // AddMoney adds no entry of its own: the new amounts are heard only when the next frame raises
    // them. Within a frame the level money comes before the bank.
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"money 0", "bank 70", "money 30", "bank 100"}));
}

TEST_F(EconomyTest, SkinRewardNamesTheSkinAndAsksToUnlockIt)
{
    // Stands in for whoever unlocks skins and records each request, so that repeated grants can be
    // counted.
    struct Shop : Component {
        std::vector<PlayerSkinUIView*> unlocked;
        void Unlock(PlayerSkinUIView& skin) { unlocked.push_back(&skin); }
    };
    StartGame();
    auto& shop = world->CreateObject("Shop").AddComponent<Shop>();
    game->OnUnlockSkinEvent.Subscribe(&shop, &Shop::Unlock);
    auto& skin = world->CreateObject("Robot").AddComponent<PlayerSkinUIView>();

    SkinRewardModel reward(skin);
    EXPECT_EQ(reward.ToString(), "Robot");
    EXPECT_EQ(reward.Skin(), &skin);
    reward.RewardPlayer();
    reward.RewardPlayer();
    EXPECT_EQ(shop.unlocked, (std::vector<PlayerSkinUIView*>{&skin, &skin})) << "granted again on every call";

    // The reward may outlive its skin (held by the ad side while a video plays).
    world->Destroy(skin.GetGameObject());
    Frames(1);
    // The reward doesn't keep the skin alive and notices that it is gone. Granting it then raises
    // no event, so the count stays at the two earlier requests.
    EXPECT_EQ(reward.Skin(), nullptr);
    EXPECT_EQ(reward.ToString(), "");
    reward.RewardPlayer();
    EXPECT_EQ(shop.unlocked.size(), 2u);
}
