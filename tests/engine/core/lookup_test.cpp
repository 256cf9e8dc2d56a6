// Finding things: objects by type across the world (inactive ones only on request), components
// down a hierarchy, children by path; and the layer kept to 0..31.

#include "tests/engine/core/CoreFixture.h"

namespace {
// The types are empty because the lookups go by type alone. SpecialCoin derives from Coin so that
// a search for the base can be seen to find it.
struct Coin : Component {};
struct Spawner : Component {};
struct SpecialCoin : Coin {};
}  // namespace

class LookupTest : public CoreFixture {
protected:
    // Level > Coins (inactive) > Coin1, Coin2 ; Level > Spawners > Spawner ; Level > Bonus (active) with SpecialCoin
    void SetUp() override
    {
        // The order of creation matters: tests expect Coin1 before Coin2, and both before the
        // SpecialCoin on Bonus.
        level = &world.CreateObject("Level");
        coins = &world.CreateObject("Coins", level);
        coin1 = &world.CreateObject("Coin1", coins);
        coin2 = &world.CreateObject("Coin2", coins);
        coin1->AddComponent<Coin>();
        coin2->AddComponent<Coin>();
        GameObject& spawners = world.CreateObject("Spawners", level);
        world.CreateObject("Spawner", &spawners).AddComponent<Spawner>();
        bonus = &world.CreateObject("Bonus", level);
        special = &bonus->AddComponent<SpecialCoin>();
        // Only the parent is switched off. Coin1 and Coin2 keep their own active flags and are
        // hidden through the hierarchy.
        coins->SetActive(false);
    }
    GameObject* level = nullptr;
    GameObject* coins = nullptr;
    GameObject* coin1 = nullptr;
    GameObject* coin2 = nullptr;
    GameObject* bonus = nullptr;
    SpecialCoin* special = nullptr;
};

TEST_F(LookupTest, FindObjectOfTypeSkipsInactiveObjectsUnlessAsked)
{
    EXPECT_EQ(world.FindObjectOfType<Coin>(), special) << "derived types count, inactive ones do not";
    EXPECT_EQ(world.FindObjectsOfType<Coin>().size(), 1u);
    // Coin1, Coin2 and the SpecialCoin, which counts as a Coin.
    EXPECT_EQ(world.FindObjectsOfType<Coin>(true).size(), 3u);
    EXPECT_EQ(world.FindObjectOfType<Coin>(true), coin1->GetComponent<Coin>()) << "creation order";

    // This hides the last visible Coin, while the Spawner sits in another branch and is still
    // found.
    bonus->SetActive(false);
    EXPECT_EQ(world.FindObjectOfType<Coin>(), nullptr);
    EXPECT_NE(world.FindObjectOfType<Spawner>(), nullptr);
    level->SetActive(false);
    EXPECT_EQ(world.FindObjectOfType<Spawner>(), nullptr) << "an inactive parent hides its whole tree";
    EXPECT_NE(world.FindObjectOfType<Spawner>(true), nullptr);
    // The flag of coin1 itself was never changed, so it still reads active although two of its
    // ancestors are off.
    EXPECT_FALSE(coin1->ActiveInHierarchy());
    EXPECT_TRUE(coin1->ActiveSelf());
}

TEST_F(LookupTest, GetComponentsInChildrenWalksDepthFirstAndSkipsInactiveBranches)
{
    std::vector<Coin*> active = level->GetComponentsInChildren<Coin>();
    EXPECT_EQ(active, (std::vector<Coin*>{special}));
    std::vector<Coin*> all = level->GetComponentsInChildren<Coin>(true);
    // The Coins branch comes before Bonus because it was added to Level first.
    EXPECT_EQ(all, (std::vector<Coin*>{coin1->GetComponent<Coin>(), coin2->GetComponent<Coin>(), special}));
    // The object the search starts from counts too: Coins is itself inactive, so nothing below it
    // is found unless inactive ones are asked for.
    EXPECT_EQ(coins->GetComponentInChildren<Coin>(), nullptr);
    EXPECT_EQ(coins->GetComponentInChildren<Coin>(true), coin1->GetComponent<Coin>());
    // The upward search begins at the object itself, and finds the component here without a
    // request even though coin2 is hidden by its parent.
    EXPECT_EQ(coin2->GetComponentInParent<Coin>(), coin2->GetComponent<Coin>());
    EXPECT_EQ(bonus->GetComponent<Spawner>(), nullptr);
    EXPECT_EQ(bonus->GetComponent<SpecialCoin>(), special);
}

TEST_F(LookupTest, ChildrenAreFoundByPath)
{
    EXPECT_EQ(level->FindChild("Coins/Coin2"), coin2);
    EXPECT_EQ(level->FindChild("Coins"), coins);
    EXPECT_EQ(level->FindChild("Coins/Missing"), nullptr);
    EXPECT_EQ(level->FindChild("Coin1"), nullptr) << "only direct children at each step";
    EXPECT_EQ(&coin1->Root(), level);
    // The name must match whole: Spawners was created earlier, and a match on the beginning of the
    // name could return it, with Level as the parent.
    EXPECT_EQ(world.FindObject("Spawner")->Parent()->Name(), "Spawners");
}

TEST_F(LookupTest, TheLayerStaysWithinZeroTo31)
{
    struct Case {
        int set, expected;
    };
    // Values out of range are moved to the nearest end, neither refused nor wrapped: 32 becomes 31
    // and -1 becomes 0.
    for (Case c : {Case{0, 0}, Case{3, 3}, Case{31, 31}, Case{32, 31}, Case{-1, 0}}) {
        coin1->SetLayer(c.set);
        EXPECT_EQ(coin1->Layer(), c.expected) << c.set;
    }
    EXPECT_TRUE(coin1->CompareTag("Untagged"));
    coin1->SetTag("Member");
    EXPECT_TRUE(coin1->CompareTag("Member"));
}
