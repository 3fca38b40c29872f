/*
 * Adapts the engine's cached SQLite statements to the SqlStatement interface, keeping one wrapper
 * per SQL text.
 */
#include "tools/game_server/sqlite_connection.h"

#include <sqlite3.h>

SqlStatement* SqliteConnection::Statement(std::string_view sql) {
    if (const auto found = _statements.find(sql); found != _statements.end()) return &found->second;
    engine::SqliteStatement* statement = Cached(sql);
    if (!statement) return nullptr;
    // A rehash of the map leaves its elements where they are, so pointers handed out earlier stay
    // valid as more statements are added.
    return &_statements.emplace(std::string(sql), Bound(statement)).first->second;
}

int64_t SqliteConnection::Changes() {
    // Without a handle the count is 0.
    return Handle() ? sqlite3_changes64(Handle()) : 0;
}

SqlStatement::StepResult SqliteConnection::Bound::Step() {
    switch (_statement->Step()) {
        case engine::SqliteStatement::StepResult::Row:
            return StepResult::Row;
        case engine::SqliteStatement::StepResult::Done:
            return StepResult::Done;
        default:
            return StepResult::Error;
    }
}

bool SqliteConnection::Bound::ColumnIsNull(int column) const {
    return _statement->ColumnType(column) == SQLITE_NULL;
}
