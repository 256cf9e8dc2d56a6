#include "engine/scene/ContentJson.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// nlohmann's messages start with "[json.exception.parse_error.101] parse error at line 1, column
// 5: "; the position is given our own way, so only the part after it is kept.
std::string WhatWentWrong(const std::string& what)
{
    size_t colon = what.find(": ");
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

std::string Where(std::string_view text, size_t byte)
{
    // nlohmann counts the byte it stopped at from 1.
    size_t end = byte > 0 ? std::min(byte - 1, text.size()) : 0;
    size_t line = 1, column = 1;
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

std::optional<nlohmann::json> ParseContentJson(std::string_view text, std::string& error)
{
    try {
        return nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::parse_error& e) {
        error = Where(text, e.byte) + ": " + WhatWentWrong(e.what());
    } catch (const nlohmann::json::exception& e) {
        const std::string what = e.what();
        size_t bracket = what.find("] ");
        error = bracket == std::string::npos ? what : what.substr(bracket + 2);
    }
    return std::nullopt;
}

std::optional<nlohmann::json> ReadContentJsonFile(const std::string& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = "cannot be read";
        return std::nullopt;
    }
    return ParseContentJson(text.str(), error);
}
