#pragma once
// GameSettings: the player's sound, music and vibration switches. Each is on until the player
// switches it off, and is kept in the store under a key of its own ("Settings.Sound",
// "Settings.Music", "Settings.Vibration": 1 on, 0 off), apart from the game's progress keys. The
// start-up creates one beside the store and publishes it as a World service:
// GameSettings::Of(world) (nullptr in a test world without it: everything counts as on).
// Main thread only.

#include "engine/core/Event.h"

#include <string>

class KeyValueStore;
class Log;
class World;

class GameSettings {
public:
    enum class Switch { Sound, Music, Vibration };
    static inline const std::string SoundKey = "Settings.Sound";
    static inline const std::string MusicKey = "Settings.Music";
    static inline const std::string VibrationKey = "Settings.Vibration";

    GameSettings(KeyValueStore* store, Log& log);
    static GameSettings* Of(const World& world);
    static bool IsOn(const World& world, Switch which);

    bool IsOn(Switch which) const;
    // Stores the switch at once (flushed, or with the open batch), then raises OnChanged.
    void Set(Switch which, bool on);
    void Toggle(Switch which) { Set(which, !IsOn(which)); }

    Event<> OnChanged;

private:
    static const std::string& KeyOf(Switch which);

    KeyValueStore* _store;
    Log& _log;
    bool _on[3] = {true, true, true};
};
