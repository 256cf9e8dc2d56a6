#pragma once
// Secret: a string that must never be shown, such as an SDK app key. Formatting it for the log
// (fmt) or a stream prints "<hidden>"; the value itself is only reached through Reveal, where it
// is handed to the SDK that needs it. Nothing stores a Secret to disk.

#include <fmt/format.h>

#include <ostream>
#include <string>
#include <string_view>

class Secret {
public:
    static constexpr std::string_view kShown = "<hidden>";

    Secret() = default;
    explicit Secret(std::string value) : _value(std::move(value)) {}

    const std::string& Reveal() const { return _value; }
    bool Empty() const { return _value.empty(); }
    bool operator==(const Secret&) const = default;

private:
    std::string _value;
};

template <>
struct fmt::formatter<Secret> : fmt::formatter<std::string_view> {
    template <class Context>
    auto format(const Secret&, Context& ctx) const
    {
        return fmt::formatter<std::string_view>::format(Secret::kShown, ctx);
    }
};

inline std::ostream& operator<<(std::ostream& out, const Secret&)
{
    return out << Secret::kShown;
}
