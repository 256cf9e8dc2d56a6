#pragma once
// StoreFile: the SQLite database behind a KeyValueStore (internal to engine/store).
//
// One table of (key, type, value) rows. Every key and value goes through bound parameters.
// Opening checks the file before trusting it: a file that is not a database, fails SQLite's
// full integrity check (or holds a key twice) or has a layout of its own is moved aside and a fresh
// one takes its place; a file that cannot be opened or written is left alone and read if it can be.

#include "engine/store/StoreValue.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Log;
struct sqlite3;
struct sqlite3_stmt;

class StoreFile {
public:
    struct Entry {
        std::string key;
        StoreValue value;
    };
    // One key to save: `value` null means the key is deleted.
    struct Change {
        std::string_view key;
        const StoreValue* value;
    };

    // Opens or creates the database at `path` (its folder must exist) and reads its entries into
    // `entries`. Returns null when no file can be used; the reason is logged, and `entries` keeps
    // whatever could still be read (a read-only file is read but not written).
    static std::unique_ptr<StoreFile> Open(Log& log, const std::string& path, std::vector<Entry>& entries);
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    // Applies the changes (after deleting every row when `clearAll`) in one committed
    // transaction. On failure nothing changes on disk and `error` says why.
    bool Commit(bool clearAll, const std::vector<Change>& changes, std::string& error);

private:
    explicit StoreFile(sqlite3* db) : _db(db) {}
    bool Prepare(std::string& error);

    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _clear = nullptr;
};
