// The game's own flow driven through the pointer: start, win and go on to the next level; fall
// off the course and restart; pause and resume. Checked on the screen (the buttons on show), in
// the loaded scenes and in the store.

#include "GameFixture.h"

namespace e2e {
namespace {

TEST_F(Game, WinThenNextLevelThenFallThenRestart)
{
    Start();
    ASSERT_TRUE(Loaded("Level0"));
    ASSERT_NE(Visible("PLAY"), nullptr) << "the game opens on the main menu";

    PlayToWin();
    EXPECT_NE(Visible("NEXT LEVEL"), nullptr);
    EXPECT_EQ(Visible("RESTART"), nullptr);
    EXPECT_EQ(Stored("LevelNumber"), 1);
    EXPECT_EQ(Stored("CompletedLevelValue"), 1);
    EXPECT_EQ(Stored("Difficulty"), 1);

    Tap("NEXT LEVEL");
    ASSERT_TRUE(FramesUntil([&] { return Loaded("Level1") && !Loaded("Level0"); }, 120));
    ASSERT_TRUE(FramesUntil([&] { return Visible("PLAY") != nullptr; }, 600)) << "back on the main menu";

    // A careless run: straight to the right, off the edge of the course.
    TapUntilGone("PLAY");
    Touch(InputEventType::TouchDown, {270, 300});
    Frames(2);
    Touch(InputEventType::TouchMove, {420, 300});
    ASSERT_TRUE(FramesUntil([&] { return Visible("RESTART") != nullptr; }, 600)) << "the fall loses the level";
    Touch(InputEventType::TouchUp, {420, 300});
    Frames(2);
    EXPECT_EQ(Visible("NEXT LEVEL"), nullptr);
    EXPECT_EQ(Stored("LevelNumber"), 1) << "a lost level is played again";
    EXPECT_EQ(Stored("CompletedLevelValue"), 1);
    EXPECT_EQ(Stored("Difficulty"), 0) << "down by two, not below zero";

    log->Clear();
    Tap("RESTART");
    ASSERT_TRUE(FramesUntil([&] { return Loaded("Level1"); }, 120));
    EXPECT_TRUE(log->Contains("Scene Level1 was unloaded"));
    EXPECT_TRUE(log->Contains("Scene Level1 was loaded"));
    ASSERT_TRUE(FramesUntil([&] { return Visible("PLAY") != nullptr; }, 600));

    // And the same level can be won from there.
    PlayToWin();
    EXPECT_EQ(Stored("LevelNumber"), 2);
    EXPECT_EQ(Stored("CompletedLevelValue"), 2);
    EXPECT_EQ(Stored("Difficulty"), 1);
}

TEST_F(Game, PauseStopsGameTimeAndResumeGivesItBack)
{
    Start();
    TapUntilGone("PLAY");
    Frames(30);
    Tap("PauseButton");
    ASSERT_NE(Visible("RESUME"), nullptr);
    EXPECT_EQ(world->GetTime().TimeScale(), 0.0f);
    double paused = world->GetTime().GameTimeExact();
    Frames(60);
    EXPECT_EQ(world->GetTime().GameTimeExact(), paused) << "nothing moves while paused";

    Tap("RESUME");
    EXPECT_EQ(Visible("RESUME"), nullptr);
    EXPECT_EQ(world->GetTime().TimeScale(), 1.0f);
    Frames(60);
    EXPECT_GT(world->GetTime().GameTimeExact(), paused + 0.9);
}

}  // namespace
}  // namespace e2e
