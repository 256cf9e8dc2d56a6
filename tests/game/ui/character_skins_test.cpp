// The skins the real characters carry: the player's holder and the shop's descriptions name the
// same objects, every rarity and way of getting a skin is there, prices a few levels can pay, and
// the runners carry the same looks.

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Core.h"
#include "engine/scene/Scenes.h"
#include "game/skins/Skins.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct Characters : ::testing::Test, GameWorld {
    Characters()
    {
        AddScenes();
        world.AddSystem<AnimationSystem>(world);
        world.SetActiveScene(world.CreateScene("Booth"));
    }

    GameObject& Make(const std::string& path)
    {
        auto prefab = scenes->GetResources().LoadPrefab(path);
        EXPECT_NE(prefab, nullptr) << path;
        return Instantiate(world, *prefab);
    }

    static std::vector<std::string> Names(const SkinView& holder)
    {
        std::vector<std::string> out;
        for (const Ref<GameObject>& skin : holder.Skins()) out.push_back(skin ? skin->Name() : "<missing>");
        return out;
    }
};

}  // namespace

TEST_F(Characters, PlayerSkinsAreDescribedForTheShop)
{
    GameObject& player = Make("Characters/Player");
    auto* holder = player.GetComponent<SkinView>();
    ASSERT_NE(holder, nullptr);
    std::vector<PlayerSkinUIView*> descriptions;
    player.GetComponentsInChildren(descriptions, true);

    std::vector<std::string> described;
    std::map<SkinRarity, int> perRarity;
    std::set<std::pair<SkinRarity, SkinType>> kinds;
    for (PlayerSkinUIView* d : descriptions) {
        const std::string& name = d->GetGameObject().Name();
        described.push_back(name);
        ++perRarity[d->Rarity()];
        kinds.insert({d->Rarity(), d->Type()});
        EXPECT_NE(d->ScreenShot(), nullptr) << name << " has its shop picture";
        if (d->Type() == SkinType::VorinDollar) {
            EXPECT_LE(d->Price(), 2000) << name;
        }
    }
    EXPECT_EQ(Names(*holder), described) << "every worn skin is sold under its own name, in tree order";
    EXPECT_EQ(described.front(), "Default") << "the free first skin is the look the character starts with";
    for (SkinRarity r : {SkinRarity::Common, SkinRarity::Rare, SkinRarity::Legendary}) EXPECT_GE(perRarity[r], 3);
    for (SkinType t : {SkinType::VorinDollar, SkinType::ShopReward, SkinType::DailyReward}) {
        bool found = false;
        for (const auto& k : kinds) found = found || k.second == t;
        EXPECT_TRUE(found) << static_cast<int>(t);
    }

    // As the data has it, before any selection: the default look only.
    std::vector<std::string> shown;
    for (const Ref<GameObject>& skin : holder->Skins())
        if (skin->ActiveSelf()) shown.push_back(skin->Name());
    EXPECT_EQ(shown, (std::vector<std::string>{"Default"}));
}

TEST_F(Characters, RunnersWearTheSameLooks)
{
    GameObject& player = Make("Characters/Player");
    GameObject& runner = Make("Characters/Member");
    auto* playerSkins = player.GetComponent<SkinView>();
    auto* runnerSkins = runner.GetComponent<SkinView>();
    ASSERT_NE(runnerSkins, nullptr);
    EXPECT_EQ(runner.Tag(), "Member");
    EXPECT_EQ(Names(*runnerSkins), Names(*playerSkins));

    // Every look follows the character's bones (each shape finds its bone).
    for (const Ref<GameObject>& skin : runnerSkins->Skins()) skin->SetActive(true);
    Frames(1);
    EXPECT_FALSE(log.Contains("no Animator above it"));
}
