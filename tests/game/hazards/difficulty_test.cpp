// The stored difficulty: which pack slot a level start drops and at what pace, how wins and
// losses move it, and stored values it cannot use.

#include "HazardsFixture.h"

#include <optional>

using namespace hazards_test;

namespace {

// Each slot's objects carry the slot number in their name, so the name of a recorded drop tells
// which pack was chosen. Two objects per pack are the fewest that let a test measure the interval
// between drops.
class DifficultyTest : public HazardsFixture {
protected:
    // One spawner whose slot d holds two objects named "Slot d".
    void LoadSlottedSpawner()
    {
        std::vector<std::string> packs;
        for (int d = 0; d < 4; ++d) {
            std::string name = "Slot " + std::to_string(d);
            WriteObject(name);
            WritePack("Packs/Slot" + std::to_string(d), {name, name});
            packs.push_back("Packs/Slot" + std::to_string(d));
        }
        ASSERT_NE(LoadLevel({{"Spawner", Vector3(0, 10, 0), packs}}), nullptr);
    }
};

struct StoredCase {
    // Empty means the key is absent from the store, which is a different case from a stored 0.
    std::optional<int> stored;
    int difficulty;
    // Seconds between the first and the second drop. The expected values fall by 0.12 per
    // difficulty: 0.80, 0.68, 0.56, 0.44.
    double interval;
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of its type.
void PrintTo(const StoredCase& c, std::ostream* os)
{
    *os << (c.stored ? "stored " + std::to_string(*c.stored) : std::string("nothing stored"));
}

class StoredDifficultyTest : public DifficultyTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredDifficultyTest, ChoosesThePackSlotAndTheInterval)
{
    const StoredCase& c = GetParam();
    // Written before the game starts, because the controller is asked for its difficulty before
    // any level start.
    if (c.stored) store.SetInt(SaveKeyManager::Difficulty, *c.stored);
    StartGame();
    LoadSlottedSpawner();
    EXPECT_EQ(Controller().Difficulty(), c.difficulty);

    const double start = world.GetTime().RealTimeExact();
    game->LevelStart();
    // One second outlasts the longest interval, 0.80 s, and the pack's two objects cap the count
    // even at 0.44 s. The 1 ms frames keep the measured interval within the 1.5 ms tolerance
    // below.
    RunFor(1.0, 0.001);
    ASSERT_EQ(recorder.drops.size(), 2u);
    EXPECT_EQ(recorder.drops[0].name, "Slot " + std::to_string(c.difficulty));
    // The first drop belongs to the level start itself and waits for no interval.
    EXPECT_NEAR(recorder.drops[0].realTime - start, 0.0, 1e-6);
    EXPECT_NEAR(recorder.drops[1].realTime - start, c.interval, 0.0015);
    // The message is expected just when clamping changed the value, as for 7 to 3 or -2 to 0, and
    // not when nothing was stored.
    EXPECT_EQ(log.Contains("Stored difficulty"), c.stored && *c.stored != c.difficulty);
    EXPECT_EQ(store.GetInt(SaveKeyManager::Difficulty), c.stored) << "reading writes nothing";
}

INSTANTIATE_TEST_SUITE_P(Stored, StoredDifficultyTest,
                         ::testing::Values(StoredCase{std::nullopt, 0, 0.80}, StoredCase{0, 0, 0.80},
                                           StoredCase{1, 1, 0.68}, StoredCase{2, 2, 0.56}, StoredCase{3, 3, 0.44},
                                           // Values a damaged or foreign store may hold are clamped.
                                           StoredCase{7, 3, 0.44}, StoredCase{-2, 0, 0.80}));

struct OutcomeCase {
    int stored;
    std::string outcomes;  // 'w' won, 'l' lost
    // The difficulty expected after each outcome, index for index, so it needs at least as many
    // entries as there are letters in outcomes.
    std::vector<int> after;
};
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << "from " << c.stored << " through " << c.outcomes; }

class OutcomeTest : public DifficultyTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(OutcomeTest, WinsRaiseByOneAndLossesLowerByTwoWithinZeroToThree)
{
    const OutcomeCase& c = GetParam();
    store.SetInt(SaveKeyManager::Difficulty, c.stored);
    StartGame();
    for (size_t i = 0; i < c.outcomes.size(); ++i) {
        if (c.outcomes[i] == 'w') {
            // A win takes two events in this order, the finish and then the completion; a loss is
            // a single event.
            game->LevelEnd();
            game->LevelComplete();
        } else {
            game->LevelFailed();
        }
        EXPECT_EQ(Controller().Difficulty(), c.after[i]) << "after outcome " << i;
        EXPECT_EQ(store.GetInt(SaveKeyManager::Difficulty), c.after[i]) << "stored at once, outcome " << i;
    }
}

// From 3, "lwl" goes 3 - 2 = 1, 1 + 1 = 2, 2 - 2 = 0. From 1, a loss would give -1 and stops at 0;
// the fourth win in "wwww" stays at 3.
INSTANTIATE_TEST_SUITE_P(Outcomes, OutcomeTest,
                         ::testing::Values(OutcomeCase{0, "wwww", {1, 2, 3, 3}}, OutcomeCase{3, "w", {3}},
                                           OutcomeCase{1, "l", {0}}, OutcomeCase{0, "l", {0}},
                                           OutcomeCase{3, "lwl", {1, 2, 0}}));

TEST_F(DifficultyTest, ANewDifficultyAppliesFromTheNextLevelStart)
{
    store.SetInt(SaveKeyManager::Difficulty, 1);
    StartGame();
    LoadSlottedSpawner();
    const double start = world.GetTime().RealTimeExact();
    game->LevelStart();
    // Won while the pack is still dropping: the running pass keeps its slot and pace.
    game->LevelEnd();
    game->LevelComplete();
    RunFor(1.0, 0.001);
    ASSERT_EQ(recorder.drops.size(), 2u);
    EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"Slot 1", "Slot 1"}));
    // The win has already raised the difficulty to 2, whose interval would be 0.56 s.
    EXPECT_NEAR(recorder.drops[1].realTime - start, 0.68, 0.0015);

    // Emptied so that the first entry read below comes from the new pass.
    recorder.drops.clear();
    game->LevelStart();
    Frames(1);
    ASSERT_FALSE(recorder.drops.empty());
    EXPECT_EQ(recorder.drops[0].name, "Slot 2");
}

}  // namespace
