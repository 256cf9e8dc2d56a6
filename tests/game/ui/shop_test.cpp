// The skin shop: the states read from the store, the order of the tiles, what each tile shows and
// does, and what buying, unlocking and selecting store.

#include "ShopFixture.h"

using Names = std::vector<std::string>;

namespace {

// One skin for each way of getting one: free, paid, by video, by daily reward. They are listed in
// the shop's own order, Default being selected and the rest running common, rare, legendary, so
// with Default selected the tile indices 0 to 3 match this list.
const std::vector<SkinSpec> kFour = {
    {"Default", "Common", "VorinDollar", 0},
    {"Ninja", "Rare", "VorinDollar", 500},
    {"Robot", "Rare", "ShopReward", 0},
    {"King", "Legendary", "DailyReward", 0},
};

}  // namespace

// With an empty store the first skin counts as selected without a write: the state is worked out
// in memory, and both the skins' own keys and the key of the selected skin stay absent.
TEST_F(ShopTest, FreshStoreOffersTheFirstSkinAsSelectedAndStoresNothing)
{
    StartGame(kFour, 4);
    OpenShop();
    EXPECT_EQ(Order(), (Names{"Default", "Ninja", "Robot", "King"}));
    EXPECT_EQ(Caption(0), "SELECTED");
    EXPECT_FALSE(Clickable(0));
    EXPECT_EQ(ButtonPicture(0), Picture("Selected"));
    EXPECT_EQ(Background(0), Picture("Common"));
    for (const SkinSpec& s : kFour) EXPECT_FALSE(store.Has(s.name)) << s.name;
    EXPECT_FALSE(store.Has(SaveKeyManager::SelectedSkin));
    EXPECT_EQ(MoneyLabel(), "0");
    EXPECT_TRUE(world.FindObject("Ui")->FindChild("Shop")->ActiveSelf()) << "the shop button shows the shop";
}

TEST_F(ShopTest, EachTileShowsWhatCanBeDoneWithItsSkin)
{
    // The bank equals Ninja's price exactly, so its buy button has to be clickable; one coin less
    // would turn it off.
    StartGame(kFour, 4, /*bank=*/500);
    OpenShop();
    struct Row {
        int tile;
        const char* caption;
        const char* picture;
        const char* background;
        bool clickable;
        bool mark;
    };
    // In tile order. The caption of a skin for sale is its price, and the mark appears just on the
    // tile that is unlocked by a video.
    const Row rows[] = {
        {0, "SELECTED", "Selected", "Common", false, false},
        {1, "500", "Buy", "Rare", true, false},
        {2, "GET", "Get", "Rare", true, true},
        {3, "LOCKED", "Locked", "Legendary", false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.caption);
        EXPECT_EQ(Caption(r.tile), r.caption);
        EXPECT_EQ(ButtonPicture(r.tile), Picture(r.picture));
        EXPECT_EQ(Background(r.tile), Picture(r.background));
        EXPECT_EQ(Clickable(r.tile), r.clickable);
        EXPECT_EQ(Mark(r.tile), r.mark);
        EXPECT_EQ(Tile(r.tile).FindChild("Picture")->GetComponent<UIImage>()->GetSprite(), Picture("Common"))
            << "the skin's own picture";
    }
    // The click is sent although the button is not clickable; an empty journal shows that it
    // raised no purchase, selection or video request.
    TileButton(3).Click();
    EXPECT_TRUE(journal.empty()) << "a locked daily skin does nothing";
}

TEST_F(ShopTest, BuyButtonIsClickableOnlyWhenTheBankCoversThePrice)
{
    const std::vector<SkinSpec> skins = {{"Default"}, {"Ninja", "Common", "VorinDollar", 500}};
    // Both sides of the limit: 499 falls one short of 500, and 500 is just enough. Each bank gets
    // a fixture of its own, so no store or world carries over.
    for (int bank : {499, 500}) {
        SCOPED_TRACE(bank);
        ShopFixture t;
        t.StartGame(skins, 2, bank);
        t.OpenShop();
        EXPECT_EQ(t.Caption(1), "500");
        EXPECT_EQ(t.Clickable(1), bank >= 500);
        EXPECT_EQ(t.MoneyLabel(), std::to_string(bank));
    }
}

// Buying and selecting are separate steps. The purchase stores 1 (unlocked) under the skin's name
// and takes 500 from 500; the exact journal and the absent selected key show that the skin is not
// put on as well.
TEST_F(ShopTest, BuyingStoresTheSkinAndTakesThePrice)
{
    StartGame(kFour, 4, /*bank=*/500);
    OpenShop();
    TileButton(1).Click();
    EXPECT_EQ(journal, (Names{"RemoveMoney(500)"}));
    EXPECT_EQ(Stored("Ninja"), 1);
    EXPECT_EQ(Caption(1), "SELECT") << "bought skins stay where they were";
    EXPECT_EQ(ButtonPicture(1), Picture("Select"));
    EXPECT_EQ(Coins().Bank(), 0);
    EXPECT_EQ(Stored(SaveKeyManager::Bank), 0);
    EXPECT_EQ(MoneyLabel(), "0");
    EXPECT_FALSE(store.Has(SaveKeyManager::SelectedSkin));
}

TEST_F(ShopTest, AfterAPurchaseOtherBuyButtonsAreJudgedAgainstWhatIsLeft)
{
    const std::vector<SkinSpec> skins = {
        {"Default"}, {"Sporty", "Common", "VorinDollar", 500}, {"Camo", "Common", "VorinDollar", 600}};
    // 700 covers either skin alone but not both: after Sporty 700 - 500 = 200 is left, less than
    // Camo's 600.
    StartGame(skins, 3, /*bank=*/700);
    OpenShop();
    ASSERT_TRUE(Clickable(1));
    ASSERT_TRUE(Clickable(2));
    TileButton(1).Click();
    EXPECT_FALSE(Clickable(2)) << "200 left cannot pay 600";
    // Clicking the disabled button must change nothing: the bank stays at 200 and Camo gets no
    // key.
    TileButton(2).Click();
    EXPECT_EQ(Coins().Bank(), 200);
    EXPECT_EQ(MoneyLabel(), "200");
    EXPECT_FALSE(store.Has("Camo"));
}

TEST_F(ShopTest, SelectingStoresTheChoiceMovesItFirstAndDressesThePlayer)
{
    // Written before StartGame because the states are read from the store at the start; a later
    // write would not reach the shop.
    store.SetInt("Ninja", 1);
    StartGame(kFour, 4);
    OpenShop();
    EXPECT_EQ(Caption(1), "SELECT");
    TileButton(1).Click();

    EXPECT_EQ(Stored("Ninja"), 2);
    EXPECT_EQ(store.GetString(SaveKeyManager::SelectedSkin), "Ninja");
    // Default had no stored value until now. Losing the selection writes it as 1, so it stays
    // owned and a single skin holds the 2.
    EXPECT_EQ(Stored("Default"), 1) << "the skin selected before";
    EXPECT_EQ(Order(), (Names{"Ninja", "Default", "Robot", "King"}));
    EXPECT_EQ(Caption(0), "SELECTED");
    EXPECT_EQ(Caption(1), "SELECT");
    EXPECT_EQ(journal, (Names{"SelectSkin(Ninja)"}));
    EXPECT_EQ(Worn(), (Names{"Ninja"})) << "the player changes at once";

    // Tiles are addressed by position, and the selection has reordered them: tile 1, which was
    // Ninja a moment ago, now holds Default.
    TileButton(1).Click();  // back to the default
    EXPECT_EQ(Stored("Default"), 2);
    EXPECT_EQ(Stored("Ninja"), 1);
    EXPECT_EQ(Order(), (Names{"Default", "Ninja", "Robot", "King"}));
    EXPECT_EQ(Worn(), (Names{"Default"}));
}

TEST_F(ShopTest, GetAsksForAVideoAndTheRewardUnlocksTheSkin)
{
    StartGame(kFour, 4);
    OpenShop();
    TileButton(2).Click();
    ASSERT_EQ(journal, (Names{"AskingRewardedVideo(Robot)"}));
    EXPECT_EQ(Caption(2), "GET") << "nothing changes until the video has been watched";

    // The test plays the part of the finished video by granting the recorded reward itself; this
    // grant, not the click, unlocks Robot.
    rewards.front()->RewardPlayer();
    EXPECT_EQ(Caption(2), "SELECT");
    EXPECT_FALSE(Mark(2));
    EXPECT_TRUE(Clickable(2));
    EXPECT_EQ(Stored("Robot"), 1);

    // Granted again (a reward does not remember), or after the skin was selected: no change.
    rewards.front()->RewardPlayer();
    TileButton(2).Click();
    ASSERT_EQ(Order().front(), "Robot");
    // By now Robot is stored as 2. A grant that wrote 1 regardless would take the selection away
    // from the skin being worn.
    rewards.front()->RewardPlayer();
    EXPECT_EQ(Caption(0), "SELECTED");
    EXPECT_EQ(Stored("Robot"), 2);
    EXPECT_EQ(store.GetString(SaveKeyManager::SelectedSkin), "Robot");
}

TEST_F(ShopTest, StoredStatesAreReadOnceAndOddValuesCountAsLocked)
{
    store.SetInt("Ninja", 5);
    store.SetInt("Robot", 1);
    store.SetInt("King", 2);
    StartGame(kFour, 4);
    // 5 is none of the known states, so Ninja falls back to locked, while 1 reads as unlocked and
    // 2 as selected. King's own 2 is enough here, without the selected key being set.
    EXPECT_EQ(Skin("Ninja").State(), SkinState::Locked);
    EXPECT_EQ(Skin("Robot").State(), SkinState::Unlocked);
    EXPECT_EQ(Skin("King").State(), SkinState::Selected);
    EXPECT_EQ(Skin("Default").State(), SkinState::Unlocked) << "the free default, behind the selected skin";
    // Ninja ends behind Robot although both are rare and Ninja comes first in the tree. That fits
    // sorting by swaps: King changes places with Default, then Default with Ninja, which lands
    // last.
    EXPECT_EQ(Order(), (Names{"King", "Default", "Robot", "Ninja"}));

    store.SetInt("Ninja", 1);  // written behind the shop's back: the states in memory lead
    OpenShop();
    EXPECT_EQ(Skin("Ninja").State(), SkinState::Locked);
}

// Equal rarities need not keep their tree order, so the expected lists are exact results. In the
// first case C1 swaps with L1, C2 with R1, R2 with L2, and R1 with L1, giving C1 C2 R2 R1 L2 L1.
TEST_F(ShopTest, SortingPutsTheSelectedSkinFirstThenCommonRareLegendary)
{
    struct Case {
        const char* name;
        std::vector<SkinSpec> skins;  // tree order
        std::vector<std::pair<const char*, int>> stored;
        Names order;
    };
    const Case cases[] = {
        {"six skins",
         {{"L1", "Legendary"}, {"R1", "Rare"}, {"L2", "Legendary"}, {"C1", "Common"}, {"R2", "Rare"}, {"C2", "Common"}},
         {{"L1", 1}, {"C1", 2}},
         {"C1", "C2", "R2", "R1", "L2", "L1"}},
        {"selected legendary",
         {{"A", "Rare"}, {"B", "Common"}, {"S", "Legendary"}, {"D", "Common"}},
         {{"S", 2}},
         {"S", "B", "D", "A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShopFixture t;
        // The values go in before StartGame, which reads them once.
        for (const auto& [name, value] : c.stored) t.store.SetInt(name, value);
        t.StartGame(c.skins, static_cast<int>(c.skins.size()));
        EXPECT_EQ(t.Order(), c.order);
        // Adds up the comparisons as 0 or 1, so the sum is the number of selected skins, which
        // must be exactly one.
        int selected = 0;
        for (const Ref<PlayerSkinUIView>& s : t.shop->Skins()) selected += s->State() == SkinState::Selected;
        EXPECT_EQ(selected, 1);
        EXPECT_EQ(t.Caption(0), "SELECTED");
    }
}

TEST_F(ShopTest, TilesAndSkinsAreMatchedByPosition)
{
    const std::vector<SkinSpec> skins = {
        {"Default"}, {"Camo", "Common", "ShopReward"}, {"Ninja", "Rare", "VorinDollar", 100}, {"Gold", "Legendary", "VorinDollar", 100}};
    {
        SCOPED_TRACE("more skins than tiles");
        ShopFixture t;
        // Four skins on two tiles: the first two in order are shown, and the others simply have no
        // tile.
        t.StartGame(skins, 2);
        t.OpenShop();
        EXPECT_EQ(t.Caption(0), "SELECTED");
        EXPECT_EQ(t.Caption(1), "GET");
        EXPECT_TRUE(t.Tile(1).ActiveSelf());
    }
    {
        SCOPED_TRACE("fewer skins than tiles");
        ShopFixture t;
        // Two skins on four tiles: the spare tiles are hidden, and their captions are not written.
        t.StartGame({skins[0], skins[2]}, 4, 100);
        t.OpenShop();
        EXPECT_TRUE(t.Tile(0).ActiveSelf());
        EXPECT_EQ(t.Caption(1), "100");
        EXPECT_FALSE(t.Tile(2).ActiveSelf());
        EXPECT_FALSE(t.Tile(3).ActiveSelf());
        EXPECT_EQ(t.Caption(2), "?") << "a tile without a skin is left alone";
    }
}

TEST_F(ShopTest, ShopButtonRefreshesTheTilesAndTheBank)
{
    StartGame(kFour, 4, /*bank=*/300);
    OpenShop();
    EXPECT_FALSE(Clickable(1));
    game->AddMoney(250);  // coins of a level, between two visits
    // The label is a snapshot from the last opening: adding money does not touch it until the shop
    // button is pressed again. Then 300 + 250 = 550 also covers Ninja's 500.
    EXPECT_EQ(MoneyLabel(), "300");
    OpenShop();
    EXPECT_EQ(MoneyLabel(), "550");
    EXPECT_EQ(shop->BankShown(), 550);
    EXPECT_TRUE(Clickable(1));

    // 550 - 900 = -350: the bank is not held at zero, and the label has to show the minus sign.
    game->RemoveMoney(900);
    OpenShop();
    EXPECT_EQ(MoneyLabel(), "-350");
}

TEST_F(ShopTest, CloseButtonReturnsToTheMainMenu)
{
    StartGame(kFour, 4);
    int mainMenu = 0;
    struct Counter : Component {
        int* count = nullptr;
        void Count() { ++*count; }
    };
    auto& counter = world.CreateObject("Counter").AddComponent<Counter>();
    // Must be set before the close button is clicked, since Count writes through this pointer and
    // it starts as null.
    counter.count = &mainMenu;
    uiEvents->OnButtonMainMenu.Subscribe(&counter, &Counter::Count);
    OpenShop();
    world.FindObject("Ui")->FindChild("Shop/Close")->GetComponent<Button>()->Click();
    EXPECT_EQ(mainMenu, 1);
    EXPECT_FALSE(world.FindObject("Ui")->FindChild("Shop")->ActiveSelf());
}

// A skin's state is stored under its name, so a skin called Bank would share its key with the
// player's money, and unlocking it would overwrite the amount. It is dropped with a warning in the
// log.
TEST_F(ShopTest, SkinNamedLikeAStoredValueIsLeftOut)
{
    StartGame({{"Default"}, {"Bank", "Common", "VorinDollar", 10}, {"Ninja", "Rare", "VorinDollar", 10}}, 3, 100);
    EXPECT_EQ(Order(), (Names{"Default", "Ninja"}));
    bool warned = false;
    for (const auto& line : log.Lines()) warned = warned || line.text.find("\"Bank\"") != std::string::npos;
    EXPECT_TRUE(warned);
    OpenShop();
    // With Bank left out Ninja moves up to tile 1, and buying it leaves 100 - 10 = 90 under the
    // money's key.
    TileButton(1).Click();
    EXPECT_EQ(Stored(SaveKeyManager::Bank), 90);
}

TEST_F(ShopTest, NoPlayerMeansAnEmptyShop)
{
    // Built step by step instead of through StartGame, so that the scene has no player. The main
    // controller comes after the hubs because it builds the controllers as it wakes.
    WriteScreenSet(2);
    OpenStartScene();
    CreateHubs();
    CreateMainController();
    Frames(1);
    shop = world.FindObjectOfType<ShopMenuView>(true);
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->Skins().empty());
    OpenShop();
    EXPECT_FALSE(Tile(0).ActiveSelf());
    EXPECT_TRUE(log.Contains("no player character"));
}
