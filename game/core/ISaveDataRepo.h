#pragma once
// ISaveDataRepo: the game's access to the persistent store. The value comes before the key in
// every SaveData overload; each write is on disk before SaveData returns, unless a batch is open:
// then the writes are kept together and are on disk, in one transaction, when the outermost batch
// ends (see SaveBatch). A key that is absent (or holds a value of another type) reads as 0, 0.0f,
// or no string: LoadString tells "absent" from "empty" by returning std::nullopt. Main thread only.

#include <optional>
#include <string>
#include <string_view>

class Log;

class ISaveDataRepo {
public:
    virtual ~ISaveDataRepo() = default;

    virtual void SaveData(int value, std::string_view key) = 0;
    virtual void SaveData(float value, std::string_view key) = 0;
    virtual void SaveData(std::string_view value, std::string_view key) = 0;
    virtual int LoadInt(std::string_view key) const = 0;
    virtual float LoadFloat(std::string_view key) const = 0;
    virtual std::optional<std::string> LoadString(std::string_view key) const = 0;
    // For telling a value of the wrong type (a level number stored as a string) from an absent one.
    virtual bool HasSave(std::string_view key) const = 0;
    virtual std::optional<int> FindInt(std::string_view key) const = 0;
    virtual void DeleteSave(std::string_view key) = 0;
    virtual void DeleteAllSaves() = 0;

    // Batches nest and are shared by every repo on the same store; use SaveBatch rather than
    // calling these in pairs by hand.
    virtual void BeginBatch() = 0;
    virtual void EndBatch() = 0;
};

// Keeps the writes made while it lives (through any repo on the same store) in one transaction,
// saved when the outermost batch goes: the values one happening writes (a won level's number and
// count, a purchase's bank and skin) survive a crash together or not at all.
class SaveBatch {
public:
    explicit SaveBatch(ISaveDataRepo& repo) : _repo(repo) { _repo.BeginBatch(); }
    ~SaveBatch() { _repo.EndBatch(); }
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

private:
    ISaveDataRepo& _repo;
};

// LoadInt that says so when the key holds a value of another type (a string or a float where a
// whole number belongs): the default is used then too, but not without a word in the log.
int LoadIntOrWarn(const ISaveDataRepo& repo, std::string_view key, Log& log);
