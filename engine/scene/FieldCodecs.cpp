/*
 * Holds the two non-template helpers of the codecs: one words a JSON value for a warning, the
 * other parses hex colours.
 */
#include "engine/scene/FieldCodecs.h"

#include <cctype>

namespace fields_detail {

std::string Describe(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case Json::value_t::string: return "a string";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "the number " + value.dump();
    case Json::value_t::array: return "an array of " + std::to_string(value.size());
    case Json::value_t::object: return "an object";
    default: return "an unreadable value";
    }
}

// Writes out only when every digit is valid; the caller words the warning.
bool ReadColour(const std::string& text, Vector4& out)
{
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    float channels[4] = {0, 0, 0, 1};
    // Two hex digits make one channel: "#ff8000" gives 255, 128 and 0, so about (1, 0.502, 0), and
    // alpha keeps its preset 1. Nine characters add a fourth round for alpha.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int value = 0;
        for (size_t k = 1 + i * 2; k < 3 + i * 2; ++k) {
            char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[k])));
            int digit = c >= '0' && c <= '9' ? c - '0' : (c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1);
            if (digit < 0) return false;
            value = value * 16 + digit;
        }
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    out = Vector4(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

}  // namespace fields_detail
