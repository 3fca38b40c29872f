/*
 * Typed settings kept in the save store's own file, reached through its Execute. The getters go
 * through Read, which accepts a value only in the storage class asked for, and otherwise they give
 * the caller's fallback. The setters go through Write, which inserts or replaces the row. Since
 * the connection is shared, the store must be open, and its handling of damaged files applies here
 * too.
 */
#include "engine/storage/settings.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr std::string_view GET_SQL = "SELECT value FROM settings WHERE key = ?1";
// Replacing a value replaces its type as well: after SetString on a key that held an integer,
// GetInt gives its fallback.
constexpr std::string_view SET_SQL =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr std::string_view DELETE_SQL = "DELETE FROM settings WHERE key = ?1";
constexpr std::string_view DELETE_ALL_SQL = "DELETE FROM settings";

}  // namespace

// True only when the statement ran to its end and a row of the wanted type was found. SQLITE_NULL
// stands for any type here, which is free to use because the column is NOT NULL.
bool Settings::Read(std::string_view key, int sqliteType, const SaveStore::RowReader& onValue) {
    bool matched = false;
    const bool ran = _store.Execute(
        GET_SQL, [key](SqliteStatement& s) { return s.BindText(1, key); },
        [&](const SqliteStatement& s) {
            // The column has no declared type, so its storage class is the type the value was set with.
            if (sqliteType != SQLITE_NULL && s.ColumnType(0) != sqliteType) return;
            matched = true;
            if (onValue) onValue(s);
        },
        false);
    return ran && matched;
}

// The key takes slot 1 and bindValue must fill slot 2. Execute may run the binder a second time,
// on a fresh file, so it must give the same result when repeated.
bool Settings::Write(std::string_view key, const SaveStore::Binder& bindValue) {
    const bool written = _store.Execute(
        SET_SQL, [&](SqliteStatement& s) { return s.BindText(1, key) && bindValue(s); }, nullptr, true);
    if (!written) Log::Error("settings: '" + std::string(key) + "' was not stored");
    return written;
}

bool Settings::HasKey(std::string_view key) { return Read(key, SQLITE_NULL, nullptr); }

std::string Settings::GetString(std::string_view key, std::string_view fallback) {
    std::string value;
    if (!Read(key, SQLITE_TEXT, [&value](const SqliteStatement& s) { value = s.ColumnText(0); }))
        return std::string(fallback);
    return value;
}

bool Settings::SetString(std::string_view key, std::string_view value) {
    return Write(key, [value](SqliteStatement& s) { return s.BindText(2, value); });
}

int Settings::GetInt(std::string_view key, int fallback) {
    std::int64_t value = 0;
    // The value is read as 64 bits, so a stored 3000000000 reaches the range check whole instead
    // of being cut to an int.
    if (!Read(key, SQLITE_INTEGER, [&value](const SqliteStatement& s) { value = s.ColumnInt(0); })) return fallback;
    // Only SetInt writes here, but the file may have been edited by hand.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return fallback;
    return static_cast<int>(value);
}

bool Settings::SetInt(std::string_view key, int value) {
    return Write(key, [value](SqliteStatement& s) { return s.BindInt(2, value); });
}

float Settings::GetFloat(std::string_view key, float fallback) {
    double value = 0.0;
    // A whole number set with SetFloat is still stored as a real, while one set with SetInt is not
    // converted and gives the fallback.
    if (!Read(key, SQLITE_FLOAT, [&value](const SqliteStatement& s) { value = s.ColumnDouble(0); })) return fallback;
    return static_cast<float>(value);
}

bool Settings::SetFloat(std::string_view key, float value) {
    // SQLite turns NaN into NULL, which the NOT NULL column would refuse.
    if (std::isnan(value)) {
        Log::Warning("settings: '" + std::string(key) + "' cannot be set to NaN");
        return false;
    }
    return Write(key, [value](SqliteStatement& s) { return s.BindDouble(2, value); });
}

// Deleting a key that was never set also gives true, since the statement still runs to its end.
bool Settings::DeleteKey(std::string_view key) {
    const bool deleted =
        _store.Execute(DELETE_SQL, [key](SqliteStatement& s) { return s.BindText(1, key); }, nullptr, true);
    if (!deleted) Log::Error("settings: '" + std::string(key) + "' was not deleted");
    return deleted;
}

bool Settings::DeleteAll() {
    // Empties the settings table only; the records beside it are not part of this statement.
    const bool deleted = _store.Execute(DELETE_ALL_SQL, nullptr, nullptr, true);
    if (!deleted) Log::Error("settings: could not delete them all");
    return deleted;
}

}  // namespace engine
