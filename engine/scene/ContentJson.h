#pragma once
// ContentJson: the one reader of the game's JSON content files (scenes, prefabs, resources,
// animation clips, the house-ad catalogue, the SDK settings). Comments (// and /* */) are allowed
// everywhere, as content/README.md promises. A document that does not parse gives no value and an
// error that says where it broke ("line 3, column 7: ...").

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

std::optional<nlohmann::json> ParseContentJson(std::string_view text, std::string& error);

// The same for a file; a file that cannot be read gives "cannot be read" as the error.
std::optional<nlohmann::json> ReadContentJsonFile(const std::string& path, std::string& error);
