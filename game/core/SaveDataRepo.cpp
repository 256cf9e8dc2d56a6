/*
 * Forwards loads, saves and deletes to the store. Each write passes Writable first, then changes
 * the store, then lets FlushUnlessBatched decide whether to flush now or leave it to the open
 * batch. Reads and batch calls do without a store silently; only writes warn.
 */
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
    FlushUnlessBatched();
}

void SaveDataRepo::SaveData(float value, std::string_view key)
{
    if (!Writable(key)) return;
    _store->SetFloat(key, value);
    FlushUnlessBatched();
}

void SaveDataRepo::SaveData(std::string_view value, std::string_view key)
{
    if (!Writable(key)) return;
    _store->SetString(key, value);
    FlushUnlessBatched();
}

// Uses _store unchecked, so call it only after Writable has returned true.
void SaveDataRepo::FlushUnlessBatched()
{
    if (!_store->InBatch()) _store->Flush();
}

void SaveDataRepo::BeginBatch()
{
    if (_store) _store->BeginBatch();
}

void SaveDataRepo::EndBatch()
{
    if (_store) _store->EndBatch();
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

bool SaveDataRepo::HasSave(std::string_view key) const { return _store && _store->Has(key); }

std::optional<int> SaveDataRepo::FindInt(std::string_view key) const
{
    return _store ? _store->GetInt(key) : std::nullopt;
}

// A stored 0 returns without a warning, as FindInt tells it from an absent key. If the key holds
// the string "7", FindInt finds nothing, HasSave is true and LoadString succeeds, so the log says
// "string" and the result is 0.
int LoadIntOrWarn(const ISaveDataRepo& repo, std::string_view key, Log& log)
{
    if (std::optional<int> value = repo.FindInt(key)) return *value;
    if (repo.HasSave(key))
        log.Warning("The stored \"{}\" is not a whole number (it holds a {}); using 0", key,
                    repo.LoadString(key) ? "string" : "float");
    return 0;
}

void SaveDataRepo::DeleteSave(std::string_view key)
{
    if (!Writable(key)) return;
    _store->Delete(key);
    FlushUnlessBatched();
}

void SaveDataRepo::DeleteAllSaves()
{
    // The text stands where the warning expects a key name.
    if (!Writable("every key")) return;
    _store->DeleteAll();
    FlushUnlessBatched();
}
