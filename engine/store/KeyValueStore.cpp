/*
 * Keeps all values in a map in memory and uses the file only for loading at construction and
 * saving in Flush. Reads are answered from the map, so they see writes that are not saved yet.
 * Changes are remembered as a set of keys plus a flag for a full clear, and Flush pairs those keys
 * with their current values in one commit. Without an open file the map still works, but nothing
 * is tracked or saved.
 */
#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"
#include "engine/store/StoreFile.h"
#include "engine/store/StoreMedium.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

KeyValueStore::KeyValueStore(Log& log) : _log(log) {}

KeyValueStore::KeyValueStore(Log& log, const std::string& path) : _log(log), _path(path)
{
    if (path.empty()) {
        _log.Warning("No folder for the store is known; the store runs in memory and nothing will be saved");
        return;
    }
    if (std::string reason; !StoreMediumUsable(reason)) {
        _log.Warning("The store cannot be kept here ({}); the store runs in memory and nothing will be saved", reason);
        return;
    }
    fs::path folder = fs::path(path).parent_path();
    std::error_code ec;
    // A bare file name has an empty parent, which means the current folder and needs no creating.
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec || !fs::is_directory(folder, ec)) {
            _log.Warning("Cannot create the store folder {} ({}); the store runs in memory and nothing will be saved",
                         folder.string(), ec ? ec.message() : "not a folder");
            return;
        }
    }
    std::vector<StoreFile::Entry> entries;
    _file = StoreFile::Open(_log, path, entries);
    _values.reserve(entries.size());
    // _file is not tested here: a store that can be read but not written still hands over its
    // values.
    for (auto& e : entries) _values.insert_or_assign(std::move(e.key), std::move(e.value));
}

KeyValueStore::~KeyValueStore()
{
    // Flush returns false for a store in memory, so _file is tested first to keep such a store
    // from warning at every close.
    if (_file && (_pendingClear || !_pending.empty()) && !Flush())
        _log.Warning("The store {} was closed with unsaved changes; they are lost", _path);
}

void KeyValueStore::MarkPending(std::string_view key)
{
    // Without a file no flush would ever empty the set, so nothing is added to it.
    if (_file && !_pending.contains(key)) _pending.emplace(key);
}

void KeyValueStore::Set(std::string_view key, StoreValue value)
{
    if (auto it = _values.find(key); it != _values.end())
        it->second = std::move(value);
    else
        _values.emplace(std::string(key), std::move(value));
    MarkPending(key);
}

void KeyValueStore::SetInt(std::string_view key, int32_t value) { Set(key, value); }
void KeyValueStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void KeyValueStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

std::optional<int32_t> KeyValueStore::GetInt(std::string_view key) const
{
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    // The stored type must match exactly: an int read as a float gives no value rather than a
    // converted one.
    if (const auto* v = std::get_if<int32_t>(&it->second)) return *v;
    return std::nullopt;
}

std::optional<float> KeyValueStore::GetFloat(std::string_view key) const
{
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    if (const auto* v = std::get_if<float>(&it->second)) return *v;
    return std::nullopt;
}

std::optional<std::string> KeyValueStore::GetString(std::string_view key) const
{
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::nullopt;
}

bool KeyValueStore::Has(std::string_view key) const { return _values.find(key) != _values.end(); }

void KeyValueStore::Delete(std::string_view key)
{
    auto it = _values.find(key);
    // Returning early keeps an absent key from being marked and causing a needless commit.
    if (it == _values.end()) return;
    _values.erase(it);
    MarkPending(key);
}

void KeyValueStore::DeleteAll()
{
    _values.clear();
    // Changes made before the clear no longer matter. Keys set afterwards are marked again and are
    // committed along with the clear.
    _pending.clear();
    if (_file) _pendingClear = true;
}

bool KeyValueStore::EndBatch()
{
    if (_batchDepth == 0) {
        _log.Warning("The store {} was asked to end a batch that was never begun", _path);
        return Flush();
    }
    // With two batches open, the inner end brings the depth to 1 and returns true without saving;
    // the outer one brings it to 0 and flushes.
    if (--_batchDepth > 0) return true;
    return Flush();
}

bool KeyValueStore::Flush()
{
    if (!_file) return false;
    if (!_pendingClear && _pending.empty()) return true;

    // One change per key however often it was written, carrying its latest value; a null pointer
    // means the key is gone. The pointers lead into _values, which must not change before Commit
    // returns.
    std::vector<StoreFile::Change> changes;
    changes.reserve(_pending.size());
    for (const std::string& key : _pending) {
        auto it = _values.find(key);
        changes.push_back({key, it == _values.end() ? nullptr : &it->second});
    }
    std::string error;
    if (!_file->Commit(_pendingClear, changes, error)) {
        _log.Warning("Cannot save the store {} ({}); will try again on the next flush", _path, error);
        return false;
    }
    // Reached only after a successful commit. On failure the keys and the clear flag stay, so the
    // next flush covers them together with newer changes.
    _pending.clear();
    _pendingClear = false;
    StoreFileSaved(_path);
    return true;
}
