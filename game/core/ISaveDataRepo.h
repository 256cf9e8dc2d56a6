#pragma once
// ISaveDataRepo: the game's access to the persistent store. The value comes before the key in
// every SaveData overload; each write is on disk before SaveData returns. A key that is absent (or
// holds a value of another type) reads as 0, 0.0f, or no string: LoadString tells "absent" from
// "empty" by returning std::nullopt. Main thread only.

#include <optional>
#include <string>
#include <string_view>

class ISaveDataRepo {
public:
    virtual ~ISaveDataRepo() = default;

    virtual void SaveData(int value, std::string_view key) = 0;
    virtual void SaveData(float value, std::string_view key) = 0;
    virtual void SaveData(std::string_view value, std::string_view key) = 0;
    virtual int LoadInt(std::string_view key) const = 0;
    virtual float LoadFloat(std::string_view key) const = 0;
    virtual std::optional<std::string> LoadString(std::string_view key) const = 0;
    virtual void DeleteSave(std::string_view key) = 0;
    virtual void DeleteAllSaves() = 0;
};
