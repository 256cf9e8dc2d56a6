#pragma once
// KeyValueStore: everything the game remembers between runs, as 32-bit ints, 32-bit floats and
// strings under string keys, kept in one SQLite file.
//
// - A write replaces the key's value whatever its type; a typed read of a key that is absent or
//   holds another type gives no value.
// - Writes are kept in memory until Flush, which saves all of them in one committed transaction
//   (WAL, synchronous=FULL): after Flush returns true they survive a crash. The destructor flushes.
// - A batch groups writes that belong together (a won level's number and count): callers that
//   flush after every write hold back while InBatch(), and the end of the outermost batch flushes,
//   so a crash keeps all of the batch or none of it.
// - A damaged or foreign file is moved aside (renamed with a timestamp, never deleted) and the
//   store starts empty. A file that can be read but not written (a read-only folder) keeps its
//   values and the store runs in memory from them; a file that cannot be read at all is left
//   alone and the store starts empty in memory. Either way the game still plays, and each case is
//   logged as a warning saying that changes will not be saved.
// Lifetime: the Log must outlive the store. Single-threaded: use it from the main thread only.

#include "engine/store/StoreValue.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

class Log;
class StoreFile;

class KeyValueStore {
public:
    // Opens the store saved at `path`, creating the file and its folder when they do not exist.
    KeyValueStore(Log& log, const std::string& path);
    // A store that lives in memory only; nothing is saved.
    explicit KeyValueStore(Log& log);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Where the store lives unless told otherwise: $XDG_DATA_HOME/legwork/store.sqlite, or
    // ~/.local/share/legwork/store.sqlite. Empty when neither folder is known.
    static std::string DefaultPath();

    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    std::optional<int32_t> GetInt(std::string_view key) const;
    std::optional<float> GetFloat(std::string_view key) const;
    std::optional<std::string> GetString(std::string_view key) const;
    bool Has(std::string_view key) const;
    size_t Count() const { return _values.size(); }

    // Deleting an absent key does nothing.
    void Delete(std::string_view key);
    void DeleteAll();

    // Saves every write made since the last flush in one transaction. False when the store runs
    // in memory or the save failed; a failed save is logged and retried by the next flush.
    bool Flush();

    // Batches nest; only the end of the outermost one flushes. EndBatch returns that flush's
    // result (true when an outer batch is still open).
    void BeginBatch() { ++_batchDepth; }
    bool EndBatch();
    bool InBatch() const { return _batchDepth > 0; }

    // False when the store runs in memory.
    bool IsPersistent() const { return _file != nullptr; }
    // The file the store was asked to use (empty for a store made in memory).
    const std::string& Path() const { return _path; }

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    void Set(std::string_view key, StoreValue value);
    void MarkPending(std::string_view key);

    Log& _log;
    std::string _path;
    std::unique_ptr<StoreFile> _file;
    std::unordered_map<std::string, StoreValue, KeyHash, std::equal_to<>> _values;
    // Keys written or deleted since the last successful flush.
    std::unordered_set<std::string, KeyHash, std::equal_to<>> _pending;
    bool _pendingClear = false;
    int _batchDepth = 0;
};
