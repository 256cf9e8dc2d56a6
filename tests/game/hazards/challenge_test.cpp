// Challenge mode: every spawner drops the shared challenge pack, freshly shuffled into one cycle,
// whatever its own packs; only the pace follows the difficulty.

#include "HazardsFixture.h"

#include <algorithm>
#include <map>
#include <set>

using namespace hazards_test;
using Names = std::vector<std::string>;

namespace {

FallingObjectTemplates Templates(int count)
{
    FallingObjectTemplates out;
    for (int i = 0; i < count; ++i) out.emplace_back("T" + std::to_string(i), nullptr);
    return out;
}

TEST(ChallengeShuffle, MakesOneCycleThroughEveryEntry)
{
    Random random(11);
    for (int count : {0, 1, 2, 3, 5, 8}) {
        SCOPED_TRACE(count);
        for (int round = 0; round < 200; ++round) {
            FallingObjectTemplates objects = Templates(count);
            ObjectSpawner::Shuffle(objects, random);
            ASSERT_EQ(static_cast<int>(objects.size()), count);
            // Where each entry went: following it from 0 must visit every place once.
            std::map<std::string, int> placeOf;
            for (int i = 0; i < count; ++i) placeOf[objects[i].Path()] = i;
            ASSERT_EQ(static_cast<int>(placeOf.size()), count) << "nothing lost or doubled";
            if (count == 0) continue;
            int at = 0, steps = 0;
            do {
                at = placeOf["T" + std::to_string(at)];
                ++steps;
                if (count > 1) {
                    ASSERT_NE(objects[at].Path(), "T" + std::to_string(at)) << "an entry kept its place";
                }
            } while (at != 0 && steps <= count);
            EXPECT_EQ(steps, count) << "a single cycle";
        }
    }
}

TEST(ChallengeShuffle, ReachesEveryCycleOfFourObjects)
{
    // There are (4 - 1)! = 6 cycles of four; a fair shuffle shows them all.
    Random random(5);
    std::set<std::string> seen;
    for (int round = 0; round < 300; ++round) {
        FallingObjectTemplates objects = Templates(4);
        ObjectSpawner::Shuffle(objects, random);
        std::string order;
        for (const auto& o : objects) order += o.Path();
        seen.insert(order);
    }
    EXPECT_EQ(seen.size(), 6u);
}

class ChallengeTest : public HazardsFixture {
protected:
    void WriteChallenge(const Names& names)
    {
        for (const auto& n : names) WriteObject(n);
        WritePack("AllObjectChallenge", names);
    }
    std::shared_ptr<const FallingObjectsCSO> LoadedChallenge()
    {
        return scenes->GetResources().Load<FallingObjectsCSO>("AllObjectChallenge");
    }
};

TEST_F(ChallengeTest, EverySpawnerDropsTheWholeChallengePackAtTheDifficultysPace)
{
    const Names challenge = {"C0", "C1", "C2", "C3", "C4", "C5"};
    WriteChallenge(challenge);
    WriteObject("Own");
    WritePack("Packs/Own", {"Own"});
    store.SetInt(SaveKeyManager::Difficulty, 3);
    StartGame();
    main->IsDermische = true;
    // One spawner's slot for the difficulty is empty, the other holds its own pack.
    ASSERT_NE(LoadLevel({{"Empty", Vector3(-3, 10, 0), {"Packs/Own", "", "", ""}},
                         {"Full", Vector3(3, 10, 0), {"", "", "", "Packs/Own"}}}),
              nullptr);
    const double start = world.GetTime().RealTimeExact();
    game->LevelStart();
    RunFor(3.0, 0.001);

    for (const char* spawner : {"Empty", "Full"}) {
        SCOPED_TRACE(spawner);
        Names dropped = recorder.NamesFrom(spawner);
        ASSERT_EQ(dropped.size(), challenge.size());
        Names sorted = dropped;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, challenge) << "each challenge object once, none of the spawner's own";
    }
    // Each wait ends on the first frame at or after its due time: up to a frame late per interval.
    EXPECT_NEAR(recorder.drops.back().realTime - start, 5 * 0.44, 5 * 0.0011) << "the pace of difficulty 3";
}

TEST_F(ChallengeTest, ShufflesGoOnFromTheLastOrderAndEachSpawnerKeepsTheOrderItGot)
{
    // With two objects every shuffle is a swap, so the orders are known: the first spawner's
    // shuffle gives [B, A], the second one's swaps that back to [A, B].
    WriteChallenge({"A", "B"});
    StartGame();
    main->IsDermische = true;
    ASSERT_NE(LoadLevel({{"First", Vector3(-3, 10, 0), {"", "", "", ""}}, {"Second", Vector3(3, 10, 0), {"", "", "", ""}}}),
              nullptr);
    game->LevelStart();
    RunFor(1.0);
    EXPECT_EQ(recorder.NamesFrom("First"), (Names{"B", "A"})) << "not disturbed by the second shuffle";
    EXPECT_EQ(recorder.NamesFrom("Second"), (Names{"A", "B"}));
    EXPECT_EQ(LoadedChallenge()->Objects()[0].Path(), "Falling/A");

    // The next level start goes on from that order.
    recorder.drops.clear();
    game->LevelStart();
    RunFor(1.0);
    EXPECT_EQ(recorder.NamesFrom("First"), (Names{"B", "A"}));
}

TEST_F(ChallengeTest, AOneObjectChallengePackIsDroppedAsItIs)
{
    WriteChallenge({"Only"});
    StartGame();
    main->IsDermische = true;
    ASSERT_NE(LoadLevel({{"Spawner", Vector3(0, 10, 0), {}}}), nullptr);
    game->LevelStart();
    RunFor(1.0);
    EXPECT_EQ(recorder.Names(), (Names{"Only"}));
}

TEST_F(ChallengeTest, AMissingChallengePackLeavesEachSpawnerItsOwnPack)
{
    WriteObject("Own");
    WritePack("Packs/Own", {"Own"});
    StartGame();
    main->IsDermische = true;
    ASSERT_NE(LoadLevel({{"Spawner", Vector3(0, 10, 0), {"Packs/Own"}}}), nullptr);
    game->LevelStart();
    RunFor(1.0);
    EXPECT_EQ(recorder.Names(), (Names{"Own"}));
    EXPECT_TRUE(log.Contains("The challenge pack AllObjectChallenge could not be loaded; Spawner drops its own pack"));
}

TEST_F(ChallengeTest, OutsideChallengeModeTheChallengePackIsNotTouched)
{
    WriteChallenge({"A", "B", "C"});
    WritePack("Packs/Mine", {"A", "B", "C"});
    StartGame();
    ASSERT_NE(LoadLevel({{"Spawner", Vector3(0, 10, 0), {"Packs/Mine"}}}), nullptr);
    game->LevelStart();
    RunFor(2.0);
    EXPECT_EQ(recorder.Names(), (Names{"A", "B", "C"}));
    auto pack = LoadedChallenge();
    ASSERT_EQ(pack->Objects().size(), 3u);
    EXPECT_EQ(pack->Objects()[0].Path(), "Falling/A");
}

}  // namespace
