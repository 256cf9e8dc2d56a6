// The balance table: the autoplayer's attempt lines of several runs added up per level and per
// difficulty, the first pass and challenge mode apart.

#include "tools/balance/BalanceTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using balance::Attempt;

// Keeps the attempts ParseAttempt accepts and drops other lines, so a test can mix in any log
// text. Input order is kept because AddRun tells first tries from retries by it.
std::vector<Attempt> Parse(const std::vector<std::string>& lines)
{
    std::vector<Attempt> out;
    for (const std::string& line : lines) {
        Attempt a;
        if (balance::ParseAttempt(line, a)) out.push_back(a);
    }
    return out;
}

TEST(BalanceTable, ReadsTheAttemptLinesAndNothingElse)
{
    auto attempts = Parse({
        "[info] Autoplay: Level9 lost in 7.6 s, coins 0, kills 1, difficulty 2, first pass, cause saw",
        "[info] Scene Level9 was loaded",
        "[info] Autoplay: Level9 won in 35.0 s, coins -100, kills 6, difficulty 0, first pass",
        "[info] Autoplay: Level10 lost in 12.3 s, coins 0, kills 0, difficulty 3, challenge, cause fall",
        "[info] Autoplay summary: 1 of 1 levels won in 3 attempts",
    });
    // The scene line has no "Autoplay: " in it, and in the summary line the word is not followed
    // by a colon, so the pattern finds neither.
    ASSERT_EQ(attempts.size(), 3u);
    EXPECT_EQ(attempts[0].level, "Level9");
    EXPECT_FALSE(attempts[0].won);
    EXPECT_DOUBLE_EQ(attempts[0].seconds, 7.6);
    EXPECT_EQ(attempts[0].difficulty, 2);
    EXPECT_FALSE(attempts[0].challenge);
    EXPECT_EQ(attempts[0].cause, "saw");
    EXPECT_TRUE(attempts[1].won);
    // The win line ends after its mode, so the optional cause group stays unmatched and a win then
    // gets an empty cause.
    EXPECT_EQ(attempts[1].cause, "");
    EXPECT_TRUE(attempts[2].challenge);
    EXPECT_EQ(attempts[2].cause, "fall");
}

TEST(BalanceTable, AddsUpRunsPerLevelAndDifficultyWithTheMedianLossAndItsCauses)
{
    balance::Table table;
    // The difficulty changes between the attempts at one level, so the two groupings must come out
    // differently from the same lines.
    table.AddRun(Parse({
        "Autoplay: Level2 lost in 4.0 s, coins 0, kills 0, difficulty 1, first pass, cause saw",
        "Autoplay: Level2 lost in 9.0 s, coins 0, kills 0, difficulty 0, first pass, cause log",
        "Autoplay: Level2 won in 20.0 s, coins 0, kills 0, difficulty 0, first pass",
        "Autoplay: Level3 won in 20.0 s, coins 0, kills 0, difficulty 1, first pass",
        "Autoplay: Level2 lost in 5.0 s, coins 0, kills 0, difficulty 3, challenge, cause saw",
        "Autoplay: Level2 won in 20.0 s, coins 0, kills 0, difficulty 1, challenge",
    }));
    table.AddRun(Parse({
        "Autoplay: Level2 won in 20.0 s, coins 0, kills 0, difficulty 1, first pass",
        "Autoplay: Level3 lost in 1.0 s, coins 0, kills 0, difficulty 2, first pass, cause opponent",
        "Autoplay: Level3 won in 20.0 s, coins 0, kills 0, difficulty 0, first pass",
    }));
    EXPECT_EQ(table.Runs(), 2);

    const auto& level = table.ByLevel();
    const balance::Tally& level2 = level.at({"first pass", "Level2"});
    // The first run brings losses of 4.0 s and 9.0 s and then a win, the second run one more win:
    // four attempts over two wins make 2.0.
    EXPECT_EQ(level2.wins, 2);
    EXPECT_EQ(level2.losses, 2);
    EXPECT_DOUBLE_EQ(level2.AttemptsPerWin(), 2.0);
    // The 4.0 s loss and the second run's win each open a run; the 9.0 s loss follows a loss, so
    // it is a retry.
    EXPECT_EQ(level2.firstTries, 2) << "one first try per run";
    EXPECT_EQ(level2.firstTriesLost, 1);
    // An even number of losses has no middle one: (4.0 + 9.0) / 2 = 6.5. The 5.0 s challenge loss
    // must not enter here.
    EXPECT_DOUBLE_EQ(level2.MedianLossSeconds(), 6.5) << "between the two middle losses";
    // Both causes have one loss, and ties come out in alphabetical order.
    EXPECT_EQ(level2.Causes(), "log 1, saw 1");
    const balance::Tally& challenge2 = level.at({"challenge", "Level2"});
    EXPECT_EQ(challenge2.wins, 1);
    EXPECT_EQ(challenge2.losses, 1);
    EXPECT_DOUBLE_EQ(challenge2.MedianLossSeconds(), 5.0);

    // Levels are pooled here: the two wins at difficulty 0 are Level2 in the first run and Level3
    // in the second.
    const auto& difficulty = table.ByDifficulty();
    EXPECT_EQ(difficulty.at({"first pass", "0"}).wins, 2);
    EXPECT_EQ(difficulty.at({"first pass", "1"}).losses, 1);
    EXPECT_EQ(difficulty.at({"first pass", "2"}).Causes(), "opponent 1");

    // Level10 after Level9, not after Level1; challenge rows after the first pass.
    std::string text = table.Render();
    // The higher level number comes first here because the mode outranks the level in the row
    // order.
    EXPECT_LT(text.find("| first pass | Level3 |"), text.find("| challenge | Level2 |"));
}

TEST(BalanceTable, ALevelNeverWonCountsItsLossesAsAttemptsPerWin)
{
    balance::Table table;
    table.AddRun(Parse({
        "Autoplay: Level9 lost in 3.0 s, coins 0, kills 0, difficulty 0, first pass, cause log",
        "Autoplay: Level9 lost in 3.0 s, coins 0, kills 0, difficulty 0, first pass, cause log",
    }));
    const balance::Tally& t = table.ByLevel().at({"first pass", "Level9"});
    EXPECT_EQ(t.wins, 0);
    // With no win to divide by, the two losses themselves are the figure.
    EXPECT_DOUBLE_EQ(t.AttemptsPerWin(), 2.0);
    EXPECT_EQ(t.Causes(), "log 2");
}

}  // namespace
