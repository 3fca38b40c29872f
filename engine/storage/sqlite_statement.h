#pragma once
// One compiled SQLite statement. Owns its sqlite3_stmt and finalizes it; move-only.
// Errors are logged with the statement's SQL; nothing here throws.

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace engine {

class SqliteStatement {
public:
    enum class StepResult { Row, Done, Error };

    SqliteStatement() = default;
    // Takes ownership of a statement from sqlite3_prepare_v2 (nullptr gives an invalid statement).
    explicit SqliteStatement(sqlite3_stmt* handle) : _handle(handle) {}
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;

    // False for a default-made or moved-from statement, or one that failed to compile.
    bool IsValid() const { return _handle != nullptr; }

    // Parameters are numbered from 1 (?1, ?2...). The value is copied; false (logged) on a bad index.
    bool BindText(int index, std::string_view value);
    bool BindInt(int index, std::int64_t value);
    bool BindDouble(int index, double value);
    bool BindNull(int index);

    // Row: a result row is ready to read; Done: the statement finished; Error: logged, see LastCode().
    StepResult Step();
    // Steps to completion ignoring rows; true when it finished without error.
    bool Run();
    // Rewinds to the start and clears the bindings, ending any read it held open. Safe on an invalid statement.
    void Reset();

    // SQLite result code of the last Step (SQLITE_OK before any).
    int LastCode() const { return _lastCode; }

    // Columns of the current row, numbered from 0. Reading a column of another type converts as SQLite does.
    int ColumnType(int column) const;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
    std::string ColumnText(int column) const;
    std::int64_t ColumnInt(int column) const;
    double ColumnDouble(int column) const;

private:
    bool CheckBind(int code, int index);
    void Finalize();

    sqlite3_stmt* _handle = nullptr;
    int _lastCode = 0;
};

}  // namespace engine
