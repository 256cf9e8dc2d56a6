// The settings panel: opened from the main menu and the pause screen, its switches flip the
// player's settings, which are kept under keys of their own and read back at the next start.

#include "ScreensFixture.h"

#include "game/core/GameSettings.h"
#include "game/core/SaveKeyManager.h"

namespace {

// Calls the button directly, without the pointer processing, so it does not test whether another
// panel lies over it; CanBeClicked is the only condition. Frames run afterwards so the effects
// have taken place on return. A failed assertion leaves only this helper, and the calling test
// goes on.
void Click(ScreensFixture& s, const std::string& path)
{
    GameObject* o = s.Ui(path);
    Button* b = o ? o->GetComponent<Button>() : nullptr;
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(b->CanBeClicked()) << path;
    b->Click();
    s.Frames();
}

TEST(SettingsPanel, OpensOverTheMenuAndThePauseScreenAndItsSwitchesAreKept)
{
    ScreensFixture s;
    GameSettings settings(&s.store, s.world.GetLog());
    // Registered before StartGame so that the settings are there when the screens start. The world
    // gets a pointer to the test's own object, which lets the test read the switches directly.
    s.world.SetService<GameSettings>(&settings);
    s.StartGame();
    ASSERT_FALSE(s.Active("Settings"));

    Click(s, "MainMenu/Safe/SettingsButton");
    EXPECT_TRUE(s.Active("Settings"));
    EXPECT_TRUE(s.Active("MainMenu")) << "the menu stays beneath";
    EXPECT_EQ(s.Label("Settings/Safe/Card/MusicSwitch/State"), "On");

    Click(s, "Settings/Safe/Card/MusicSwitch");
    EXPECT_FALSE(settings.IsOn(GameSettings::Switch::Music));
    // Off is written to the store as 0 at the click itself; closing the panel is not needed to
    // keep it.
    EXPECT_EQ(s.store.GetInt("Settings.Music"), 0);
    EXPECT_EQ(s.Label("Settings/Safe/Card/MusicSwitch/State"), "Off");
    Click(s, "Settings/Safe/Card/VibrationSwitch");
    // Off and on again: the key now holds an explicit 1, where an untouched switch is on merely
    // for want of a stored value.
    Click(s, "Settings/Safe/Card/VibrationSwitch");
    EXPECT_EQ(s.store.GetInt("Settings.Vibration"), 1);
    EXPECT_TRUE(settings.IsOn(GameSettings::Switch::Sound));

    Click(s, "Settings/Safe/Card/DoneButton");
    EXPECT_FALSE(s.Active("Settings"));

    s.uiEvents->ButtonStartGame();
    s.uiEvents->ButtonPauseGame();
    s.Frames();
    // The panel is reached from the second screen that offers it, and its label must show the
    // earlier change and not the default.
    Click(s, "Pause/Safe/SettingsButton");
    EXPECT_TRUE(s.Active("Settings"));
    EXPECT_EQ(s.Label("Settings/Safe/Card/MusicSwitch/State"), "Off") << "shows what is stored";

    // The next start reads them back.
    GameSettings again(&s.store, s.world.GetLog());
    EXPECT_FALSE(again.IsOn(GameSettings::Switch::Music));
    EXPECT_TRUE(again.IsOn(GameSettings::Switch::Vibration));
}

TEST(GameSettings, OnUnlessStoredOffAndUnderKeysOfTheirOwn)
{
    struct Case {
        std::optional<int> stored;
        bool on;
    };
    // Only a stored 0 means off. No value at all, 7 and -1 each read as on, so an unexpected
    // number leaves the sound on.
    for (Case c : {Case{std::nullopt, true}, Case{0, false}, Case{1, true}, Case{7, true}, Case{-1, true}}) {
        Log log;
        // A store for each case, so the value of one case cannot reach the next and the first
        // really has none.
        KeyValueStore store(log);
        if (c.stored) store.SetInt(GameSettings::SoundKey, *c.stored);
        // The 99 only labels the case without a stored value in a failure message.
        EXPECT_EQ(GameSettings(&store, log).IsOn(GameSettings::Switch::Sound), c.on) << (c.stored ? *c.stored : 99);
    }
    // Without a store everything is on and switching still works for the run.
    Log log;
    GameSettings loose(nullptr, log);
    loose.Set(GameSettings::Switch::Music, false);
    EXPECT_FALSE(loose.IsOn(GameSettings::Switch::Music));

    // The settings share one store with these game keys; an equal name would let a switch
    // overwrite saved progress, so a new game key belongs in this list too.
    const std::vector<std::string> gameKeys = {SaveKeyManager::LevelNumber, SaveKeyManager::ComplitedLevelValue,
                                               SaveKeyManager::Difficulty,  SaveKeyManager::Bank,
                                               SaveKeyManager::DayNumber,   SaveKeyManager::SelectedSkin,
                                               "notfirst"};
    for (const std::string& key : {GameSettings::SoundKey, GameSettings::MusicKey, GameSettings::VibrationKey}) {
        EXPECT_TRUE(key.starts_with("Settings.")) << key;
        for (const std::string& taken : gameKeys) EXPECT_NE(key, taken);
    }
}

}  // namespace
