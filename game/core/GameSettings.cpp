#include "game/core/GameSettings.h"

#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"

GameSettings::GameSettings(KeyValueStore* store, Log& log) : _store(store), _log(log)
{
    if (!_store) return;
    for (Switch s : {Switch::Sound, Switch::Music, Switch::Vibration}) {
        // Anything but a stored 0 is on: a missing or odd value never silences the game.
        std::optional<int32_t> v = _store->GetInt(KeyOf(s));
        _on[static_cast<int>(s)] = !(v && *v == 0);
    }
}

GameSettings* GameSettings::Of(const World& world) { return world.GetService<GameSettings>(); }

bool GameSettings::IsOn(const World& world, Switch which)
{
    GameSettings* settings = Of(world);
    return !settings || settings->IsOn(which);
}

const std::string& GameSettings::KeyOf(Switch which)
{
    switch (which) {
    case Switch::Sound: return SoundKey;
    case Switch::Music: return MusicKey;
    case Switch::Vibration: break;
    }
    return VibrationKey;
}

bool GameSettings::IsOn(Switch which) const { return _on[static_cast<int>(which)]; }

void GameSettings::Set(Switch which, bool on)
{
    _on[static_cast<int>(which)] = on;
    if (_store) {
        _store->SetInt(KeyOf(which), on ? 1 : 0);
        // Inside a batch the batch's end saves it with the rest.
        if (!_store->InBatch() && !_store->Flush()) _log.Warning("The setting {} could not be saved", KeyOf(which));
    }
    OnChanged.Raise();
}
