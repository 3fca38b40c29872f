/*
 * Runs one compiled statement through the sqlite3 C calls: bind parameters, step through rows,
 * read columns, then Reset for the next use. Binding belongs before the first Step, because SQLite
 * refuses a bind on a statement that has stepped and not been reset. Failures of SQLite's calls go
 * through Describe into the log, and an empty handle turns calls into failures or zero values
 * instead of crashes.
 */
#include "engine/storage/sqlite_statement.h"

#include <sqlite3.h>

#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {

// Call it straight after the failure: sqlite3_errmsg tells of the connection's latest call, so
// another call in between could replace the detail.
std::string Describe(sqlite3_stmt* handle, int code) {
    std::string text = "sqlite: ";
    text += sqlite3_errstr(code);
    if (sqlite3* db = sqlite3_db_handle(handle); db && std::string_view(sqlite3_errmsg(db)) != sqlite3_errstr(code)) {
        text += ": ";
        text += sqlite3_errmsg(db);
    }
    // sqlite3_sql gives the text as prepared, so the log shows ?1 and not the bound value.
    if (const char* sql = sqlite3_sql(handle)) {
        text += " [";
        text += sql;
        text += "]";
    }
    return text;
}

}  // namespace

SqliteStatement::~SqliteStatement() { Finalize(); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : _handle(std::exchange(other._handle, nullptr)), _lastCode(other._lastCode) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    // Without this test a self-move would finalize the statement it is meant to keep.
    if (this != &other) {
        Finalize();
        _handle = std::exchange(other._handle, nullptr);
        _lastCode = other._lastCode;
    }
    return *this;
}

void SqliteStatement::Finalize() {
    if (_handle) sqlite3_finalize(_handle);
    _handle = nullptr;
}

// The bind code is logged but not put in _lastCode, which stays the code of the last Step.
bool SqliteStatement::CheckBind(int code, int index) {
    if (code == SQLITE_OK) return true;
    Log::Error(Describe(_handle, code) + " (binding parameter " + std::to_string(index) + ")");
    return false;
}

bool SqliteStatement::BindText(int index, std::string_view value) {
    if (!_handle) return false;
    // SQLITE_TRANSIENT: SQLite copies, so the caller's buffer may go away before Step.
    return CheckBind(sqlite3_bind_text64(_handle, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
                     index);
}

bool SqliteStatement::BindInt(int index, std::int64_t value) {
    if (!_handle) return false;
    return CheckBind(sqlite3_bind_int64(_handle, index, value), index);
}

bool SqliteStatement::BindDouble(int index, double value) {
    if (!_handle) return false;
    return CheckBind(sqlite3_bind_double(_handle, index, value), index);
}

bool SqliteStatement::BindNull(int index) {
    if (!_handle) return false;
    return CheckBind(sqlite3_bind_null(_handle, index), index);
}

SqliteStatement::StepResult SqliteStatement::Step() {
    if (!_handle) {
        _lastCode = SQLITE_MISUSE;
        return StepResult::Error;
    }
    _lastCode = sqlite3_step(_handle);
    if (_lastCode == SQLITE_ROW) return StepResult::Row;
    if (_lastCode == SQLITE_DONE) return StepResult::Done;
    Log::Error(Describe(_handle, _lastCode));
    return StepResult::Error;
}

// Leaves the statement at its end, not rewound; SqliteDb::RunCached resets it afterwards.
bool SqliteStatement::Run() {
    StepResult result = Step();
    while (result == StepResult::Row) result = Step();
    return result == StepResult::Done;
}

void SqliteStatement::Reset() {
    if (!_handle) return;
    // The code sqlite3_reset returns repeats the last Step's, which was already reported.
    sqlite3_reset(_handle);
    // sqlite3_reset keeps the bindings, so without this a cached statement would carry old values
    // into its next use.
    sqlite3_clear_bindings(_handle);
}

// Ask before reading the value: once a read has converted the column, SQLite leaves its type
// undefined.
int SqliteStatement::ColumnType(int column) const {
    return _handle ? sqlite3_column_type(_handle, column) : SQLITE_NULL;
}

std::string SqliteStatement::ColumnText(int column) const {
    if (!_handle) return {};
    // Text first, then bytes: the first call may convert the column to UTF-8, and the second
    // counts that result. A NULL column gives an empty string, so only ColumnType tells it from
    // empty text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_handle, column));
    if (!text) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(_handle, column)));
}

std::int64_t SqliteStatement::ColumnInt(int column) const {
    return _handle ? sqlite3_column_int64(_handle, column) : 0;
}

double SqliteStatement::ColumnDouble(int column) const {
    return _handle ? sqlite3_column_double(_handle, column) : 0.0;
}

}  // namespace engine
