#include "engine/storage/sqlite_db.h"

#include <sqlite3.h>

#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {

// "sqlite: <code>: <detail> [<sql>]", the detail left out when it only repeats the code.
std::string Describe(int code, std::string_view detail, std::string_view sql) {
    std::string text = std::string("sqlite: ") + sqlite3_errstr(code);
    if (!detail.empty() && detail != sqlite3_errstr(code)) text += ": " + std::string(detail);
    if (!sql.empty()) text += " [" + std::string(sql) + "]";
    return text;
}

}  // namespace

SqliteDb::~SqliteDb() { Close(); }

SqliteDb::SqliteDb(SqliteDb&& other) noexcept
    : _handle(std::exchange(other._handle, nullptr)),
      _lastCode(other._lastCode),
      _cache(std::move(other._cache)) {
    other._cache.clear();
}

SqliteDb& SqliteDb::operator=(SqliteDb&& other) noexcept {
    if (this != &other) {
        Close();
        _handle = std::exchange(other._handle, nullptr);
        _lastCode = other._lastCode;
        _cache = std::move(other._cache);
        other._cache.clear();
    }
    return *this;
}

void SqliteDb::KeepNoMemoryStatistics() {
    // Refused once SQLite has started; the counting then stays as it was.
    static const bool once = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    (void)once;
}

bool SqliteDb::Open(const std::string& path, const char* vfs) {
    KeepNoMemoryStatistics();
    Close();
    sqlite3* handle = nullptr;
    // No mutex of the connection's own: a connection is used by one thread at a time (the save store by the
    // game's thread, the server's connections lent to one caller each), and its lock and unlock around every
    // call were a tenth of the server's writer thread.
    _lastCode = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                vfs);
    if (_lastCode != SQLITE_OK) {
        // SQLite hands back a handle even on failure, only to carry the message.
        Log::Error(Describe(_lastCode, handle ? sqlite3_errmsg(handle) : "", "") + " (opening " + path + ")");
        sqlite3_close_v2(handle);
        return false;
    }
    _handle = handle;
    return true;
}

void SqliteDb::Close() {
    _cache.clear();
    if (_handle) {
        // close_v2 waits for statements the caller still holds instead of failing with SQLITE_BUSY.
        sqlite3_close_v2(_handle);
        _handle = nullptr;
    }
}

bool SqliteDb::Exec(std::string_view sql) {
    if (!_handle) {
        _lastCode = SQLITE_CANTOPEN;
        Log::Error("sqlite: no database open for [" + std::string(sql) + "]");
        return false;
    }
    const std::string text(sql);  // sqlite3_exec wants a terminated string.
    char* message = nullptr;
    _lastCode = sqlite3_exec(_handle, text.c_str(), nullptr, nullptr, &message);
    if (_lastCode == SQLITE_OK) return true;
    Log::Error(Describe(_lastCode, message ? message : "", text));
    sqlite3_free(message);
    // A failure after a BEGIN in the same text would leave the transaction open and every later write in it.
    if (InTransaction()) sqlite3_exec(_handle, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

SqliteStatement SqliteDb::Prepare(std::string_view sql) {
    if (!_handle) {
        _lastCode = SQLITE_CANTOPEN;
        Log::Error("sqlite: no database open for [" + std::string(sql) + "]");
        return {};
    }
    sqlite3_stmt* statement = nullptr;
    _lastCode = sqlite3_prepare_v2(_handle, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
    if (_lastCode != SQLITE_OK) {
        Log::Error(Describe(_lastCode, sqlite3_errmsg(_handle), sql));
        sqlite3_finalize(statement);
        return {};
    }
    return SqliteStatement(statement);
}

SqliteStatement* SqliteDb::Cached(std::string_view sql) {
    auto found = _cache.find(sql);
    if (found == _cache.end()) {
        SqliteStatement statement = Prepare(sql);
        if (!statement.IsValid()) return nullptr;
        found = _cache.emplace(std::string(sql), std::move(statement)).first;
    }
    _lastCode = SQLITE_OK;
    found->second.Reset();
    return &found->second;
}

bool SqliteDb::InTransaction() const { return _handle && !sqlite3_get_autocommit(_handle); }

bool SqliteDb::RunCached(std::string_view sql) {
    SqliteStatement* statement = Cached(sql);
    if (!statement) return false;
    const bool ran = statement->Run();
    statement->Reset();
    return ran;
}

}  // namespace engine
