/*
 * Streams one JSON object into a flat map and serves typed reads from it. Parse drives
 * FlatObjectReader, whose sink fills the map; the getters look a key up through Find and check the
 * stored type. A missing key gives the default quietly, while a mismatch goes through WrongType
 * first. Numbers are all stored as double, so whether one fits an int or a float is decided at the
 * read.
 */
#include "engine/sdk/RemoteConfigValues.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Reads the document as a stream of tokens, so nothing nested is ever built: a hostile document
// of deeply nested arrays costs a counter, not the stack or the heap.
class FlatObjectReader final : public nlohmann::json_sax<nlohmann::json> {
public:
    using Value = std::variant<bool, double, std::string>;

    template <class Sink>
    explicit FlatObjectReader(Sink sink) : _sink(std::move(sink))
    {
    }

    // An empty optional tells Scalar to count the member as dropped instead of storing it.
    bool null() override { return Scalar(std::nullopt); }
    bool boolean(bool v) override { return Scalar(Value(v)); }
    // Whole numbers beyond 2^53 may be rounded by the conversion to double.
    bool number_integer(number_integer_t v) override { return Scalar(Value(static_cast<double>(v))); }
    bool number_unsigned(number_unsigned_t v) override { return Scalar(Value(static_cast<double>(v))); }
    bool number_float(number_float_t v, const string_t&) override { return Scalar(Value(static_cast<double>(v))); }
    bool string(string_t& v) override { return Scalar(Value(std::move(v))); }
    bool binary(binary_t&) override { return Scalar(std::nullopt); }

    bool start_object(std::size_t) override { return Open(); }
    bool start_array(std::size_t) override
    {
        if (_depth == 0) return Fail("the document is not a JSON object");
        return Open();
    }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& k) override
    {
        if (_depth == 1) _key = std::move(k);
        return true;
    }
    // The library's own message is not passed on, because it can quote the input; the byte
    // position reveals no content.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override
    {
        return Fail("the document is not valid JSON (at byte " + std::to_string(position) + ")");
    }

    const std::string& Error() const { return _error; }
    size_t Dropped() const { return _dropped; }

private:
    // Returning false stops the parser. At depth 0 the whole document is a bare value such as 42,
    // which is refused; at depth 1 the value belongs to the key read just before it.
    bool Scalar(std::optional<Value> v)
    {
        if (_depth == 0) return Fail("the document is not a JSON object");
        if (_depth > 1) return true;  // inside a nested member, which is dropped as a whole
        if (v)
            _sink(std::move(_key), std::move(*v));
        else
            ++_dropped;
        return true;
    }
    // Counts a nested member once, however much it holds. For {"a":{"b":[1,2]},"c":3} the root
    // makes the depth 1, "a" adds one drop and makes it 2, the array makes it 3 without another
    // drop, and after both close "c" is stored at depth 1.
    bool Open()
    {
        if (_depth == 1) ++_dropped;  // a nested member
        ++_depth;
        return true;
    }
    bool Close()
    {
        --_depth;
        return true;
    }
    bool Fail(std::string why)
    {
        // The first reason is kept, so a later one cannot hide the original cause.
        if (_error.empty()) _error = std::move(why);
        return false;
    }

    std::function<void(std::string, Value)> _sink;
    std::string _key;
    std::string _error;
    size_t _depth = 0;
    size_t _dropped = 0;
};

}  // namespace

std::optional<RemoteConfigValues> RemoteConfigValues::Parse(std::string_view document, size_t maxBytes,
                                                            std::string& error)
{
    if (document.size() > maxBytes) {
        error = "the document is larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    RemoteConfigValues out;
    // With a repeated key the last storable value wins: {"a":1,"a":2} reads as 2.
    FlatObjectReader reader([&out](std::string key, Value value) { out._values.insert_or_assign(std::move(key), std::move(value)); });
    // Text after the closing brace is an error as well. On failure the partly filled map is
    // discarded, so a caller gets the whole document or nothing.
    bool ok = nlohmann::json::sax_parse(document.begin(), document.end(), &reader);
    if (!ok || !reader.Error().empty()) {
        error = reader.Error().empty() ? "the document is not valid JSON" : reader.Error();
        return std::nullopt;
    }
    out._dropped = reader.Dropped();
    return out;
}

const RemoteConfigValues::Value* RemoteConfigValues::Find(std::string_view key) const
{
    // The transparent hash and comparison allow a lookup by string_view without building a
    // std::string.
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

void RemoteConfigValues::WrongType(std::string_view key, const char* wanted) const
{
    if (_log) _log->Warning("Remote configuration: \"{}\" is not {}; using the default", key, wanted);
}

bool RemoteConfigValues::HasKey(std::string_view key) const
{
    return Find(key) != nullptr;
}

bool RemoteConfigValues::GetBool(std::string_view key, bool defaultValue) const
{
    const Value* v = Find(key);
    if (!v) return defaultValue;
    if (const bool* b = std::get_if<bool>(v)) return *b;
    WrongType(key, "a boolean");
    return defaultValue;
}

int RemoteConfigValues::GetInt(std::string_view key, int defaultValue) const
{
    const Value* v = Find(key);
    if (!v) return defaultValue;
    if (const double* d = std::get_if<double>(v)) {
        // The range is tested before the cast, since converting an out-of-range double to int is
        // undefined. 3e9 is whole but too large, so it gives the default.
        if (std::trunc(*d) == *d && *d >= std::numeric_limits<int>::min() && *d <= std::numeric_limits<int>::max())
            return static_cast<int>(*d);
    }
    WrongType(key, "a whole number");
    return defaultValue;
}

float RemoteConfigValues::GetFloat(std::string_view key, float defaultValue) const
{
    const Value* v = Find(key);
    if (!v) return defaultValue;
    if (const double* d = std::get_if<double>(v)) {
        // A finite double can still be too large for a float: 1e39 becomes infinity and gives the
        // default.
        if (std::isfinite(static_cast<float>(*d))) return static_cast<float>(*d);
    }
    WrongType(key, "a number");
    return defaultValue;
}

std::string RemoteConfigValues::GetString(std::string_view key, std::string_view defaultValue) const
{
    const Value* v = Find(key);
    if (!v) return std::string(defaultValue);
    // Nothing is converted: a key holding the number 5 gives the default here, not "5".
    if (const std::string* s = std::get_if<std::string>(v)) return *s;
    WrongType(key, "a string");
    return std::string(defaultValue);
}
