#include "game/core/SaveDataRepo.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"

SaveDataRepo::SaveDataRepo(World& world) : _store(world.GetService<KeyValueStore>()), _log(&world.GetLog()) {}

bool SaveDataRepo::Writable(std::string_view key)
{
    if (_store) return true;
    _log->Warning("No store is open: \"{}\" is not saved", key);
    return false;
}

void SaveDataRepo::SaveData(int value, std::string_view key)
{
    if (!Writable(key)) return;
    _store->SetInt(key, value);
    _store->Flush();
}

void SaveDataRepo::SaveData(float value, std::string_view key)
{
    if (!Writable(key)) return;
    _store->SetFloat(key, value);
    _store->Flush();
}

void SaveDataRepo::SaveData(std::string_view value, std::string_view key)
{
    if (!Writable(key)) return;
    _store->SetString(key, value);
    _store->Flush();
}

int SaveDataRepo::LoadInt(std::string_view key) const
{
    return _store ? _store->GetInt(key).value_or(0) : 0;
}

float SaveDataRepo::LoadFloat(std::string_view key) const
{
    return _store ? _store->GetFloat(key).value_or(0.0f) : 0.0f;
}

std::optional<std::string> SaveDataRepo::LoadString(std::string_view key) const
{
    return _store ? _store->GetString(key) : std::nullopt;
}

void SaveDataRepo::DeleteSave(std::string_view key)
{
    if (!Writable(key)) return;
    _store->Delete(key);
    _store->Flush();
}

void SaveDataRepo::DeleteAllSaves()
{
    if (!Writable("every key")) return;
    _store->DeleteAll();
    _store->Flush();
}
