#pragma once
// RemoteConfigValues: the flat key/value document of a remote configuration, read from untrusted
// JSON with a size limit and typed reads that fall back to the caller's default.
//
// The document is one JSON object; members that are booleans, numbers or strings are kept,
// anything else (null, arrays, objects) is dropped. A read of a key that holds another type gives
// the default and a warning naming the key (never the value: values may be secrets).
// Immutable once parsed; cheap to move.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

class Log;

class RemoteConfigValues {
public:
    static constexpr size_t kDefaultMaxBytes = 64 * 1024;

    RemoteConfigValues() = default;

    // Parses a document. On failure returns nothing and puts the reason (without any of the
    // document's content) in `error`.
    static std::optional<RemoteConfigValues> Parse(std::string_view document, size_t maxBytes,
                                                   std::string& error);

    // Where typed reads report a key of the wrong type; null stays quiet.
    void SetLog(Log* log) { _log = log; }

    bool HasKey(std::string_view key) const;
    size_t Count() const { return _values.size(); }
    // Entries the document had that were not booleans, numbers or strings.
    size_t Dropped() const { return _dropped; }

    bool GetBool(std::string_view key, bool defaultValue = false) const;
    // A whole number that fits an int; 3.0 counts, 3.5 does not.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    // Any number.
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

private:
    using Value = std::variant<bool, double, std::string>;
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    const Value* Find(std::string_view key) const;
    void WrongType(std::string_view key, const char* wanted) const;

    std::unordered_map<std::string, Value, Hash, std::equal_to<>> _values;
    size_t _dropped = 0;
    Log* _log = nullptr;
};
