#include "engine/store/StoreFile.h"

#include "engine/core/Log.h"
#include "engine/store/DamagedFile.h"

#include <sqlite3.h>

#include <cctype>
#include <limits>
#include <unordered_set>

namespace {

// Marks our files, so a database of some other program is never taken for a store.
constexpr int kApplicationId = 0x4C47574B;  // "LGWK"
constexpr int kSchemaVersion = 1;

// The type column: what the value column holds.
enum : int { kTypeInt = 1, kTypeFloat = 2, kTypeString = 3 };

enum class Outcome {
    Ok,
    Damaged,  // the file is not a sound store: move it aside and start a fresh one
    Failed,   // the file cannot be used now (locked, read-only, I/O error): leave it alone
};

struct Attempt {
    Outcome outcome = Outcome::Ok;
    std::string reason;
};

bool IsDamageCode(int rc)
{
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

Attempt FromCode(sqlite3* db, int rc, const char* what)
{
    std::string reason = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return {IsDamageCode(rc) ? Outcome::Damaged : Outcome::Failed, reason};
}

// A statement that finalises itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { _rc = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    int PrepareCode() const { return _rc; }
    sqlite3_stmt* Get() const { return _stmt; }

private:
    sqlite3_stmt* _stmt = nullptr;
    int _rc;
};

// Runs a statement that returns at most one interesting row; `text` receives its first column.
int RunSingle(sqlite3* db, const char* sql, std::string* text = nullptr, int64_t* number = nullptr)
{
    Statement s(db, sql);
    if (s.PrepareCode() != SQLITE_OK) return s.PrepareCode();
    int rc = sqlite3_step(s.Get());
    if (rc == SQLITE_ROW) {
        if (text) {
            const unsigned char* t = sqlite3_column_text(s.Get(), 0);
            *text = t ? reinterpret_cast<const char*>(t) : "";
        }
        if (number) *number = sqlite3_column_int64(s.Get(), 0);
        while (rc == SQLITE_ROW) rc = sqlite3_step(s.Get());
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

Attempt CheckLayout(sqlite3* db, bool& empty)
{
    int64_t objects = 0, appId = 0;
    if (int rc = RunSingle(db, "SELECT count(*) FROM sqlite_schema", nullptr, &objects); rc != SQLITE_OK)
        return FromCode(db, rc, "cannot read the layout");
    if (int rc = RunSingle(db, "PRAGMA application_id", nullptr, &appId); rc != SQLITE_OK)
        return FromCode(db, rc, "cannot read the layout");
    empty = objects == 0 && appId == 0;
    if (empty) return {};
    if (appId != kApplicationId) return {Outcome::Damaged, "it is not a Legwork store"};

    Statement columns(db, "SELECT name FROM pragma_table_info('entries') ORDER BY cid");
    if (columns.PrepareCode() != SQLITE_OK) return FromCode(db, columns.PrepareCode(), "cannot read the layout");
    std::string names;
    int rc;
    while ((rc = sqlite3_step(columns.Get())) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(columns.Get(), 0);
        names += name ? reinterpret_cast<const char*>(name) : "";
        names += ',';
    }
    if (rc != SQLITE_DONE) return FromCode(db, rc, "cannot read the layout");
    if (names != "key,type,value,") return {Outcome::Damaged, "its table of entries is missing or has other columns"};
    return {};
}

Attempt CreateLayout(sqlite3* db)
{
    // One transaction, so a crash half way leaves an empty database that is created again.
    const std::string sql = "BEGIN IMMEDIATE;"
                            "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
                            " WITHOUT ROWID;"
                            "PRAGMA application_id=" + std::to_string(kApplicationId) + ";"
                            "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";"
                            "COMMIT;";
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return {};
    Attempt a{IsDamageCode(rc) ? Outcome::Damaged : Outcome::Failed,
              std::string("cannot create its table: ") + (message ? message : sqlite3_errstr(rc))};
    sqlite3_free(message);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return a;
}

// Reads every row; rows that make no sense are skipped with a warning and left in the file.
Attempt LoadEntries(Log& log, const std::string& path, sqlite3* db, std::vector<StoreFile::Entry>& entries)
{
    Statement rows(db, "SELECT key, type, value FROM entries");
    if (rows.PrepareCode() != SQLITE_OK) return FromCode(db, rows.PrepareCode(), "cannot read its entries");
    sqlite3_stmt* s = rows.Get();
    std::unordered_set<std::string> seen;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
            log.Warning("The store {} has an entry whose key is not text; it is ignored", path);
            continue;
        }
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        // The key is the table's primary key: two rows of one key mean the b-tree lost its order,
        // and which of them is the newer one cannot be told.
        if (!seen.insert(key).second) return {Outcome::Damaged, "the key \"" + key + "\" appears twice"};
        int64_t type = sqlite3_column_int64(s, 1);
        int stored = sqlite3_column_type(s, 2);
        if (type == kTypeInt && stored == SQLITE_INTEGER) {
            int64_t v = sqlite3_column_int64(s, 2);
            if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
                entries.push_back({std::move(key), static_cast<int32_t>(v)});
                continue;
            }
        } else if (type == kTypeFloat && (stored == SQLITE_FLOAT || stored == SQLITE_NULL)) {
            // SQLite keeps a NaN as NULL.
            float v = stored == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                            : static_cast<float>(sqlite3_column_double(s, 2));
            entries.push_back({std::move(key), v});
            continue;
        } else if (type == kTypeString && stored == SQLITE_TEXT) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
            entries.push_back({std::move(key), std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 2)))});
            continue;
        }
        log.Warning("The store {} has a value under \"{}\" that is not a valid int, float or string; it is ignored",
                    path, key);
    }
    if (rc != SQLITE_DONE) return FromCode(db, rc, "cannot read its entries");
    return {};
}

// How a file is opened: for writing, or only to read what it holds when writing is impossible.
// Immutable reads the main file alone, for a folder where not even SQLite's side files can be
// opened for reading.
enum class Access { ReadWrite, ReadOnly, Immutable };

// A file: URI for `path`, with every byte that could end or bend the path percent-encoded.
std::string UriOf(const std::string& path, const char* query)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?" + query;
}

Attempt TryOpen(Log& log, const std::string& path, sqlite3*& db, std::vector<StoreFile::Entry>& entries,
                Access access = Access::ReadWrite)
{
    int rc = access == Access::ReadWrite
                 ? sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
                 : sqlite3_open_v2(UriOf(path, access == Access::ReadOnly ? "mode=ro" : "immutable=1").c_str(), &db,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    // A file that cannot be opened (no permission, a folder in the way, no file handles left) is
    // not damaged: it is left alone, whatever it holds.
    if (rc != SQLITE_OK) return FromCode(db, rc, "cannot open it");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    // Until the file is known to be sound, closing must not fold a write-ahead log into it or
    // delete that log: both go aside untouched with a damaged file.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    bool readOnly = access != Access::ReadWrite || sqlite3_db_readonly(db, "main") == 1;

    // Only reads until the file is known to be ours: a file that is moved aside must keep its bytes.
    // The full check, not quick_check: only it sees rows out of key order, which make an upsert
    // miss the existing row and add a second one. The files are small, so it costs little.
    std::string check;
    if (rc = RunSingle(db, "PRAGMA integrity_check", &check); rc != SQLITE_OK)
        return FromCode(db, rc, "cannot check it");
    if (check != "ok") return {Outcome::Damaged, "it failed the integrity check: " + check};

    bool empty = false;
    if (Attempt a = CheckLayout(db, empty); a.outcome != Outcome::Ok) return a;
    if (!empty) {
        if (Attempt a = LoadEntries(log, path, db, entries); a.outcome != Outcome::Ok) {
            entries.clear();
            return a;
        }
    }
    if (readOnly) return {Outcome::Failed, "it is read-only"};

    if (rc = RunSingle(db, "PRAGMA journal_mode=WAL"); rc != SQLITE_OK)
        return FromCode(db, rc, "cannot switch it to WAL");
    if (rc = RunSingle(db, "PRAGMA synchronous=FULL"); rc != SQLITE_OK)
        return FromCode(db, rc, "cannot make it synchronous");
    if (empty) {
        if (Attempt a = CreateLayout(db); a.outcome != Outcome::Ok) return a;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {};
}

// When the file cannot be opened for writing (a folder without write permission, a locked or
// read-only file), its values are still the player's: load them read-only, first the usual way and
// then from the main file alone. Damage found this way is not acted on: nothing can be moved here.
void ReadWhatCanBeRead(Log& log, const std::string& path, std::vector<StoreFile::Entry>& entries)
{
    for (Access access : {Access::ReadOnly, Access::Immutable}) {
        sqlite3* db = nullptr;
        entries.clear();
        Attempt a = TryOpen(log, path, db, entries, access);
        sqlite3_close_v2(db);
        if (a.outcome == Outcome::Damaged) {
            entries.clear();
            return;
        }
        if (!entries.empty()) return;
    }
}

}  // namespace

std::unique_ptr<StoreFile> StoreFile::Open(Log& log, const std::string& path, std::vector<Entry>& entries)
{
    for (int tries = 0; tries < 2; ++tries) {
        sqlite3* db = nullptr;
        entries.clear();
        Attempt a = TryOpen(log, path, db, entries);
        if (a.outcome == Outcome::Ok) {
            std::unique_ptr<StoreFile> file(new StoreFile(db));
            std::string error;
            if (file->Prepare(error)) return file;
            log.Warning("Cannot use the store file {} ({}); the store runs in memory and nothing will be saved", path,
                        error);
            return nullptr;
        }
        sqlite3_close_v2(db);
        if (a.outcome == Outcome::Failed && entries.empty()) ReadWhatCanBeRead(log, path, entries);
        if (a.outcome == Outcome::Failed || tries > 0) {
            if (entries.empty())
                log.Warning("Cannot use the store file {} ({}); the store runs in memory and nothing will be saved",
                            path, a.reason);
            else
                log.Warning("Cannot write the store file {} ({}); its values are loaded but changes will not be saved",
                            path, a.reason);
            return nullptr;
        }
        std::string error;
        std::optional<std::string> aside = MoveDamagedFileAside(path, error);
        if (!aside) {
            log.Warning("The store file {} is damaged ({}) and cannot be moved aside ({}); the store runs in memory and "
                        "nothing will be saved",
                        path, a.reason, error);
            return nullptr;
        }
        log.Warning("The store file {} is damaged ({}); moved it to {} and started a fresh store", path, a.reason,
                    *aside);
    }
    return nullptr;
}

StoreFile::~StoreFile()
{
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_delete);
    sqlite3_finalize(_clear);
    sqlite3_close_v2(_db);
}

bool StoreFile::Prepare(std::string& error)
{
    const char* upsert = "INSERT INTO entries(key, type, value) VALUES(?1, ?2, ?3)"
                         " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
    if (sqlite3_prepare_v2(_db, upsert, -1, &_upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(_db, "DELETE FROM entries WHERE key = ?1", -1, &_delete, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(_db, "DELETE FROM entries", -1, &_clear, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(_db);
        return false;
    }
    return true;
}

namespace {

int StepOnce(sqlite3_stmt* s)
{
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int BindChange(sqlite3_stmt* upsert, const StoreFile::Change& c)
{
    int rc = sqlite3_bind_text(upsert, 1, c.key.data(), static_cast<int>(c.key.size()), SQLITE_STATIC);
    if (rc != SQLITE_OK) return rc;
    if (const auto* i = std::get_if<int32_t>(c.value)) {
        rc = sqlite3_bind_int(upsert, 2, kTypeInt);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert, 3, *i);
    } else if (const auto* f = std::get_if<float>(c.value)) {
        rc = sqlite3_bind_int(upsert, 2, kTypeFloat);
        if (rc == SQLITE_OK) rc = sqlite3_bind_double(upsert, 3, static_cast<double>(*f));
    } else {
        const std::string& s = std::get<std::string>(*c.value);
        rc = sqlite3_bind_int(upsert, 2, kTypeString);
        if (rc == SQLITE_OK) {
            if (s.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return SQLITE_TOOBIG;
            rc = sqlite3_bind_text(upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
    }
    return rc;
}

}  // namespace

bool StoreFile::Commit(bool clearAll, const std::vector<Change>& changes, std::string& error)
{
    int rc = sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && clearAll) rc = StepOnce(_clear);
    for (size_t i = 0; rc == SQLITE_OK && i < changes.size(); ++i) {
        const Change& c = changes[i];
        if (c.key.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
            rc = SQLITE_TOOBIG;
            break;
        }
        if (c.value) {
            rc = BindChange(_upsert, c);
            rc = rc == SQLITE_OK ? StepOnce(_upsert) : rc;
            sqlite3_reset(_upsert);
            sqlite3_clear_bindings(_upsert);
        } else {
            rc = sqlite3_bind_text(_delete, 1, c.key.data(), static_cast<int>(c.key.size()), SQLITE_STATIC);
            rc = rc == SQLITE_OK ? StepOnce(_delete) : rc;
        }
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;

    error = sqlite3_extended_errcode(_db) == rc ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
    if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}
