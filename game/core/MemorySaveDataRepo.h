#pragma once
// MemorySaveDataRepo: an ISaveDataRepo that keeps its values in memory, for tests of code that
// takes the interface. Same read rules as the real one (absent or other type reads as default).
// It counts writes so a test can check that nothing is written per frame, and commits (a write
// outside a batch, or the end of an outermost batch that wrote) so a test can check what is saved
// together.

#include "game/core/ISaveDataRepo.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <variant>

class MemorySaveDataRepo final : public ISaveDataRepo {
public:
    void SaveData(int value, std::string_view key) override { Set(key, value); }
    void SaveData(float value, std::string_view key) override { Set(key, value); }
    void SaveData(std::string_view value, std::string_view key) override { Set(key, std::string(value)); }
    int LoadInt(std::string_view key) const override { return Get<int32_t>(key).value_or(0); }
    float LoadFloat(std::string_view key) const override { return Get<float>(key).value_or(0.0f); }
    std::optional<std::string> LoadString(std::string_view key) const override { return Get<std::string>(key); }
    bool HasSave(std::string_view key) const override { return _values.find(key) != _values.end(); }
    std::optional<int> FindInt(std::string_view key) const override { return Get<int32_t>(key); }
    void DeleteSave(std::string_view key) override
    {
        if (auto it = _values.find(key); it != _values.end()) _values.erase(it);
        Wrote();
    }
    void DeleteAllSaves() override
    {
        _values.clear();
        Wrote();
    }
    void BeginBatch() override { ++_batchDepth; }
    void EndBatch() override
    {
        if (_batchDepth > 0 && --_batchDepth == 0 && _batchWrote) {
            _batchWrote = false;
            ++_commits;
        }
    }

    int Writes() const { return _writes; }
    int Commits() const { return _commits; }
    size_t Count() const { return _values.size(); }

private:
    using Value = std::variant<int32_t, float, std::string>;
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    void Set(std::string_view key, Value value)
    {
        if (auto it = _values.find(key); it != _values.end())
            it->second = std::move(value);
        else
            _values.emplace(std::string(key), std::move(value));
        Wrote();
    }
    void Wrote()
    {
        ++_writes;
        if (_batchDepth > 0)
            _batchWrote = true;
        else
            ++_commits;
    }
    template <class T>
    std::optional<T> Get(std::string_view key) const
    {
        auto it = _values.find(key);
        if (it == _values.end()) return std::nullopt;
        if (const T* v = std::get_if<T>(&it->second)) return *v;
        return std::nullopt;
    }

    std::unordered_map<std::string, Value, Hash, std::equal_to<>> _values;
    int _writes = 0;
    int _commits = 0;
    int _batchDepth = 0;
    bool _batchWrote = false;
};
