#include "engine/storage/save_store.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/json.h"

namespace engine {
namespace {

// The value column of settings has no declared type on purpose: SQLite then keeps each value's own
// storage class (text, integer, real), which is how Settings tells the types apart.
constexpr std::string_view SCHEMA_SQL =
    "BEGIN;"
    "CREATE TABLE IF NOT EXISTS records(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL,"
    " updated INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
    "COMMIT;";

// The columns SCHEMA_SQL makes, in order, as PRAGMA table_info names them ("key" marks the primary key,
// which the saves' ON CONFLICT needs).
constexpr std::pair<std::string_view, std::string_view> EXPECTED_COLUMNS[] = {
    {"records", "key key,value,updated"},
    {"settings", "key key,value"},
};

constexpr std::string_view HAS_SQL = "SELECT 1 FROM records WHERE key = ?1";
constexpr std::string_view LOAD_SQL = "SELECT value FROM records WHERE key = ?1";
constexpr std::string_view SAVE_SQL =
    "INSERT INTO records(key, value, updated) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET value = excluded.value, updated = excluded.updated";
constexpr std::string_view DELETE_SQL = "DELETE FROM records WHERE key = ?1";
constexpr std::string_view KEYS_SQL = "SELECT key FROM records ORDER BY key";
constexpr std::string_view BEGIN_SQL = "BEGIN IMMEDIATE";
constexpr std::string_view COMMIT_SQL = "COMMIT";
constexpr std::string_view ROLLBACK_SQL = "ROLLBACK";

bool IsDamageCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string Quoted(std::string_view key) { return "'" + std::string(key) + "'"; }

}  // namespace

bool SaveStore::Open(const std::string& path) {
    Close();
    _path = path;
    std::string why;
    const OpenResult result = OpenFile(why);
    if (result == OpenResult::Ok) return true;
    if (result == OpenResult::Damaged && Recover(why)) return true;
    Log::Error("save store: cannot use " + _path);
    return false;
}

void SaveStore::Close() {
    EndTransaction();  // what a batch wrote so far is kept, as it would have been without the batch
    _db.Close();
    _written.clear();
}

void SaveStore::BeginTransactionIfBatched() {
    if (_batchDepth == 0 || _inTransaction || !_db.IsOpen()) return;
    // Without its transaction the batch's writes still land, each in one of its own.
    if (Execute(BEGIN_SQL, nullptr, nullptr, false))
        _inTransaction = true;
    else
        Log::Warning("save store: cannot start a transaction; saving record by record");
}

void SaveStore::Wrote(std::string_view key) {
    if (_inTransaction) _batchKeys.emplace_back(key);
}

void SaveStore::EndTransaction() {
    if (!_inTransaction) return;
    _inTransaction = false;
    std::vector<std::string> keys = std::move(_batchKeys);  // a damaged file met by the commit forgets them
    _batchKeys.clear();
    if (Execute(COMMIT_SQL, nullptr, nullptr, false)) return;
    std::string names;
    for (const std::string& key : keys) names += (names.empty() ? "" : ", ") + Quoted(key);
    Log::Error("save store: the records " + names + " were not saved (their transaction did not commit)");
    if (_db.InTransaction()) Execute(ROLLBACK_SQL, nullptr, nullptr, false);
    for (const std::string& key : keys) _written.erase(key);
}

SaveStore::OpenResult SaveStore::OpenFile(std::string& why) {
    if (!_db.Open(_path)) {
        why = "cannot open it";
        return OpenResult::Failed;
    }
    auto fail = [&](int code) {
        why = sqlite3_errstr(code);
        _db.Close();
        return IsDamageCode(code) ? OpenResult::Damaged : OpenResult::Failed;
    };
    sqlite3_busy_timeout(_db.Handle(), BUSY_TIMEOUT_MS);

    // This is the first statement to read the file, so a file that is not a database fails here.
    SqliteStatement journal = _db.Prepare("PRAGMA journal_mode = WAL");
    if (!journal.IsValid()) return fail(_db.LastCode());
    if (journal.Step() != SqliteStatement::StepResult::Row) return fail(journal.LastCode());
    if (journal.ColumnText(0) != "wal")
        Log::Warning("save store: " + _path + " stays in journal mode " + journal.ColumnText(0));
    journal.Reset();

    if (!_db.Exec("PRAGMA synchronous = NORMAL")) return fail(_db.LastCode());

    // A save file is small, so checking every page at start costs little and finds damage before a save
    // lands on top of it.
    SqliteStatement check = _db.Prepare("PRAGMA quick_check(3)");
    if (!check.IsValid()) return fail(_db.LastCode());
    std::string verdict;
    SqliteStatement::StepResult step = check.Step();
    for (; step == SqliteStatement::StepResult::Row; step = check.Step())
        verdict += (verdict.empty() ? "" : "; ") + check.ColumnText(0);
    if (step != SqliteStatement::StepResult::Done) return fail(check.LastCode());
    if (verdict != "ok") {
        _db.Close();
        why = "failed its check: " + verdict;
        return OpenResult::Damaged;
    }

    if (!_db.Exec(SCHEMA_SQL)) return fail(_db.LastCode());
    // CREATE TABLE IF NOT EXISTS keeps a table of the same name whatever its columns; with other columns
    // every later save would fail, so such a file counts as damaged.
    for (const auto& [table, columns] : EXPECTED_COLUMNS) {
        SqliteStatement info = _db.Prepare("PRAGMA table_info(" + std::string(table) + ")");
        if (!info.IsValid()) return fail(_db.LastCode());
        std::string found;
        SqliteStatement::StepResult row = info.Step();
        for (; row == SqliteStatement::StepResult::Row; row = info.Step())
            found += (found.empty() ? "" : ",") + info.ColumnText(1) + (info.ColumnInt(5) ? " key" : "");
        if (row != SqliteStatement::StepResult::Done) return fail(info.LastCode());
        if (found != columns) {
            _db.Close();
            why = "its " + std::string(table) + " table has the columns (" + found + "), not (" +
                  std::string(columns) + ")";
            return OpenResult::Damaged;
        }
    }
    // A save's statements are compiled now, once, rather than in the middle of the first frame that saves
    // (SQLite's parser, run cold, was a quarter of that frame).
    for (std::string_view sql : {BEGIN_SQL, SAVE_SQL, COMMIT_SQL}) _db.Cached(sql);
    return OpenResult::Ok;
}

bool SaveStore::MoveAside() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Bounded only so that a folder in a strange state cannot spin here for ever.
    for (int n = 1; n <= MAX_KEPT_DAMAGED_FILES; ++n) {
        const std::string aside = _path + ".corrupt-" + std::to_string(n);
        if (fs::exists(aside, ec) || fs::exists(aside + "-wal", ec)) continue;
        fs::rename(_path, aside, ec);
        if (ec && fs::exists(_path, ec)) {
            Log::Error("save store: cannot move " + _path + " aside");
            return false;
        }
        // The -wal holds the newest pages of that file: it belongs with it, and replayed onto a fresh file
        // it would land that file's pages there. The -shm is only an index SQLite rebuilds.
        std::error_code walEc;
        if (fs::exists(_path + "-wal", walEc)) fs::rename(_path + "-wal", aside + "-wal", walEc);
        if (walEc) {
            Log::Error("save store: cannot move " + _path + "-wal aside: " + walEc.message());
            return false;
        }
        fs::remove(_path + "-shm", ec);
        Log::Error("save store: kept the damaged file as " + aside);
        return true;
    }
    Log::Error("save store: too many damaged files kept beside " + _path + "; not moving another aside");
    return false;
}

bool SaveStore::Recover(std::string_view why) {
    Log::Error("save store: " + _path + " is damaged (" + std::string(why) + "); starting a fresh save file");
    _db.Close();  // an open batch's transaction goes with it
    _inTransaction = false;
    _batchKeys.clear();
    _written.clear();  // the fresh file holds none of them
    if (!MoveAside()) return false;
    std::string freshWhy;
    if (OpenFile(freshWhy) == OpenResult::Ok) return true;
    Log::Error("save store: the fresh save file fails too: " + freshWhy);
    return false;
}

bool SaveStore::Execute(std::string_view sql, const Binder& bind, const RowReader& onRow, bool isWrite) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!_db.IsOpen()) {
            Log::Error("save store: no save file open");
            return false;
        }
        int code = SQLITE_OK;
        if (SqliteStatement* statement = _db.Cached(sql)) {
            if (bind && !bind(*statement)) {
                statement->Reset();
                return false;
            }
            SqliteStatement::StepResult step = statement->Step();
            for (; step == SqliteStatement::StepResult::Row; step = statement->Step())
                if (onRow) onRow(*statement);
            code = statement->LastCode();
            statement->Reset();
            if (step == SqliteStatement::StepResult::Done) return true;
        } else {
            code = _db.LastCode();
        }
        // Recover closes the connection, so the statement above is gone by the next attempt.
        if (!IsDamageCode(code) || !Recover(sqlite3_errstr(code)) || !isWrite) return false;
    }
    return false;
}

bool SaveStore::HasKey(std::string_view key) {
    bool found = false;
    const bool ran = Execute(
        HAS_SQL, [key](SqliteStatement& s) { return s.BindText(1, key); },
        [&found](const SqliteStatement&) { found = true; }, false);
    return ran && found;
}

std::optional<std::string> SaveStore::LoadRaw(std::string_view key) {
    std::optional<std::string> text;
    const bool ran = Execute(
        LOAD_SQL, [key](SqliteStatement& s) { return s.BindText(1, key); },
        [&text](const SqliteStatement& s) { text = s.ColumnText(0); }, false);
    if (!ran) return std::nullopt;
    return text;
}

std::optional<Json> SaveStore::Load(std::string_view key) {
    const std::optional<std::string> text = LoadRaw(key);
    if (!text) return std::nullopt;
    std::optional<Json> value = ParseJson(*text);
    if (!value) Log::Warning("save store: record " + Quoted(key) + " is not valid JSON; reading it as absent");
    return value;
}

bool SaveStore::Save(std::string_view key, const Json& value) { return SaveText(key, DumpJson(value)); }

bool SaveStore::SaveText(std::string_view key, std::string_view text) {
    // A record saved again as it is already stored (the profile after most drops) is not written twice.
    auto written = _written.find(key);
    if (written != _written.end() && written->second == text && _db.IsOpen()) return true;
    BeginTransactionIfBatched();
    const std::int64_t now = NowMs();
    const bool saved = Execute(
        SAVE_SQL,
        [&](SqliteStatement& s) { return s.BindText(1, key) && s.BindText(2, text) && s.BindInt(3, now); },
        nullptr, true);
    if (!saved) {
        Log::Error("save store: record " + Quoted(key) + " was not saved");
        _written.erase(std::string(key));
        return false;
    }
    // Execute may have started a fresh file, which forgets what was written: look the key up again.
    Wrote(key);
    written = _written.find(key);
    if (written == _written.end())
        _written.emplace(std::string(key), std::string(text));
    else
        written->second.assign(text);  // into the room the last text left
    return true;
}

bool SaveStore::Delete(std::string_view key) {
    BeginTransactionIfBatched();
    const bool deleted = Execute(
        DELETE_SQL, [key](SqliteStatement& s) { return s.BindText(1, key); }, nullptr, true);
    _written.erase(std::string(key));
    if (!deleted) Log::Error("save store: record " + Quoted(key) + " was not deleted");
    return deleted;
}

std::vector<std::string> SaveStore::Keys() {
    std::vector<std::string> keys;
    if (!Execute(KEYS_SQL, nullptr, [&keys](const SqliteStatement& s) { keys.push_back(s.ColumnText(0)); }, false))
        return {};
    return keys;
}

}  // namespace engine
