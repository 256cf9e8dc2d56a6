// The whole game played by the autoplayer on a fresh store with a fixed seed: the eleven levels in
// order, then the wrap into challenge mode and its first levels, each won within a few attempts.
// What the run leaves in the store must match what it played.

#include "RunFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace e2e {
namespace {

struct Attempt {
    std::string level;
    bool won = false;
    int coins = 0;
    int kills = 0;
    long line = 0;
};

std::vector<Attempt> Attempts(const std::vector<std::string>& lines)
{
    static const std::regex kAttempt(R"(Autoplay: (Level\d+) (won|lost) in [0-9.]+ s, coins (-?\d+), kills (\d+))");
    std::vector<Attempt> out;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        if (std::regex_search(lines[i], m, kAttempt))
            out.push_back({m[1], m[2] == "won", std::stoi(m[3]), std::stoi(m[4]), static_cast<long>(i)});
    }
    return out;
}

long IndexAfter(const std::vector<std::string>& lines, long from, const std::string& text)
{
    for (size_t i = static_cast<size_t>(std::max(0L, from)); i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos) return static_cast<long>(i);
    return -1;
}

TEST_F(GameRun, TheAutoplayerWinsEveryLevelInOrderThenTheFirstChallengeLevels)
{
    constexpr int kLevels = 14;  // Level0..Level10, then Level0..Level2 in challenge mode
    ASSERT_EQ(Run("--autoplay --levels " + std::to_string(kLevels) + " --seed 1"), 0);
    std::vector<std::string> lines = LogLines();
    std::vector<Attempt> attempts = Attempts(lines);

    // Wins in level order, each within a few attempts; losses only ever restart the same level.
    std::vector<std::string> expected;
    for (int i = 0; i < kLevels; ++i) expected.push_back("Level" + std::to_string(i % 11));
    std::vector<std::string> wins;
    int tries = 0, coins = 0, kills = 0;
    for (const Attempt& a : attempts) {
        SCOPED_TRACE(a.level);
        if (wins.size() < expected.size()) {
            EXPECT_EQ(a.level, expected[wins.size()]);
        }
        ++tries;
        coins += a.coins;
        kills += a.kills;
        if (a.won) {
            // The hardest levels take the autoplayer two or three tries with some seeds; the bound
            // leaves room for differences between machines.
            EXPECT_LE(tries, 6) << "attempts for one level";
            tries = 0;
            wins.push_back(a.level);
        }
    }
    EXPECT_EQ(wins, expected);
    EXPECT_GE(IndexAfter(lines, 0, "Autoplay summary: 14 of 14 levels won"), 0);
    EXPECT_GT(kills, 0) << "opponents were kicked";
    EXPECT_GT(coins, 0) << "coins were picked up";

    // The wrap: the level after Level10 is Level0 again.
    auto level10 = std::find_if(attempts.begin(), attempts.end(),
                                [](const Attempt& a) { return a.won && a.level == "Level10"; });
    ASSERT_NE(level10, attempts.end());
    EXPECT_GT(IndexAfter(lines, level10->line, "Scene Level0 was loaded"), level10->line);

    // The win counter's warning lines, 1 to 14, in order.
    long at = 0;
    for (int n = 1; n <= kLevels; ++n) {
        at = IndexAfter(lines, at, "[warning] " + std::to_string(n));
        ASSERT_GE(at, 0) << "win " << n;
        EXPECT_EQ(lines[static_cast<size_t>(at)], "[warning] " + std::to_string(n));
    }

    EXPECT_EQ(Stored("LevelNumber"), kLevels % 11);
    EXPECT_EQ(Stored("CompletedLevelValue"), kLevels);
    EXPECT_EQ(Stored("Bank"), coins) << "the bank holds every coin picked up";
    std::optional<int> difficulty = Stored("Difficulty");
    ASSERT_TRUE(difficulty.has_value());
    EXPECT_GE(*difficulty, 0);
    EXPECT_LE(*difficulty, 3);
}

}  // namespace
}  // namespace e2e
