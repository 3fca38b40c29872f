#pragma once
// One connection of an AccountStorage, handed to a change or a read. The account store writes its SQL
// once, in the subset both SQLite and PostgreSQL speak, with numbered parameters (?1, ?2, …), and never
// puts a value into the text.

#include <cstdint>
#include <string_view>

#include "tools/game_server/sql_statement.h"

class SqlConnection {
public:
    // What Lock takes a lock on; the key says which one.
    enum class LockKind : int32_t { Schema = 1, Player = 2, Tier = 3 };

    virtual ~SqlConnection() = default;

    // The statement for sql, compiled once per connection and handed out reset; nullptr (logged) when
    // it does not compile.
    virtual SqlStatement* Statement(std::string_view sql) = 0;
    // Runs SQL without parameters or results (several statements allowed); false (logged) on failure.
    virtual bool Exec(std::string_view sql) = 0;
    // Rows the last statement run inserted, changed or deleted.
    virtual int64_t Changes() = 0;
    // Holds kind/key until the change ends, against every other connection of the database (other
    // server processes' included): a change that reads what it then writes takes the lock first. A
    // backend whose changes already run one at a time takes nothing. False on failure.
    virtual bool Lock(LockKind kind, int32_t key) = 0;
};
