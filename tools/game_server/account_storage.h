#pragma once
// Where the account store keeps its tables: a backend runs changes all or nothing and reads on
// connections of its own. SqliteStorage (one file, one machine) and PostgresStorage (one database that
// several server processes share) are the two; Open picks one by the address.

#include <functional>
#include <memory>
#include <string>

#include "tools/game_server/sql_connection.h"

class AccountStorage {
public:
    // Does its work on a connection; true keeps a change, false undoes it.
    using Work = std::function<bool(SqlConnection&)>;

    virtual ~AccountStorage() = default;

    // A PostgreSQL backend for a postgresql:// (or postgres://) URL, else SQLite on that path, opened
    // and its schema brought up to date; nullptr (logged) on failure.
    static std::unique_ptr<AccountStorage> Open(const std::string& address);

    // What a change may leave half done, should it return false.
    enum class Writes {
        // Any number of statements that change the tables.
        Many,
        // One statement at most changes anything, and the change returns false only when none did (a
        // statement that fails leaves nothing of itself): a backend need not be able to undo it alone.
        AtMostOne,
    };

    // Runs change in a transaction of its own and returns once that is committed: true when the change
    // kept its work and the commit succeeded; false leaves nothing of it.
    virtual bool Change(const Work& change, Writes writes) = 0;
    // Runs read on a connection that sees what was committed before; false when there was none to run
    // it on, else what read returned.
    virtual bool Read(const Work& read) = 0;
};
