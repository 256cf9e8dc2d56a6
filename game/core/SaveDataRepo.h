#pragma once
// SaveDataRepo: ISaveDataRepo over the World's KeyValueStore service. Every instance works on the
// one store, so users simply make their own; each write (and each delete) is flushed at once,
// or at the end of the outermost batch when one is open on the store.
// Without a store service the game still runs: reads give the defaults and writes are dropped with
// a warning. The store must outlive the repo.

#include "game/core/ISaveDataRepo.h"

class KeyValueStore;
class Log;
class World;

class SaveDataRepo final : public ISaveDataRepo {
public:
    explicit SaveDataRepo(World& world);
    SaveDataRepo(KeyValueStore* store, Log& log) : _store(store), _log(&log) {}

    void SaveData(int value, std::string_view key) override;
    void SaveData(float value, std::string_view key) override;
    void SaveData(std::string_view value, std::string_view key) override;
    int LoadInt(std::string_view key) const override;
    float LoadFloat(std::string_view key) const override;
    std::optional<std::string> LoadString(std::string_view key) const override;
    bool HasSave(std::string_view key) const override;
    std::optional<int> FindInt(std::string_view key) const override;
    void DeleteSave(std::string_view key) override;
    void DeleteAllSaves() override;
    void BeginBatch() override;
    void EndBatch() override;

private:
    bool Writable(std::string_view key);
    void FlushUnlessBatched();

    KeyValueStore* _store;
    Log* _log;
};
