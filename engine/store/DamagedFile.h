#pragma once
// Moving a damaged file out of the way without losing it (internal to engine/store).

#include <optional>
#include <string>

// Renames `path` to `path.corrupt-YYYYMMDD-HHMMSS` (a number is added when that name is taken),
// together with its SQLite side files (-wal, -shm, -journal) so they are not replayed into a new
// database. Returns the new name, or nothing (with `error` set) when the file cannot be moved.
std::optional<std::string> MoveDamagedFileAside(const std::string& path, std::string& error);
