#pragma once
// One value of the key-value store: a 32-bit integer, a 32-bit float or a string.

#include <cstdint>
#include <string>
#include <variant>

using StoreValue = std::variant<int32_t, float, std::string>;
