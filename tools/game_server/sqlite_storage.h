#pragma once
// The accounts in one SQLite file (WAL), the embedded default for one machine. Changes run one after
// another on one writer connection, in batches (see ChangeQueue), so a withdrawal's check and its
// payment cannot interleave with any other change; reads take no lock and run at once on connections
// of their own, each seeing the changes committed before it began.

#include <string>

#include "tools/game_server/account_storage.h"
#include "tools/game_server/change_queue.h"
#include "tools/game_server/connection_pool.h"

class SqliteStorage : public AccountStorage {
public:
    // Opens or creates the file (":memory:" for a store that lives with the object) and brings its
    // schema up to date; a file from before the schema had versions is taken as version 1. False
    // (logged) on failure.
    bool Open(const std::string& path);

    bool Change(const Work& change, Writes writes) override;
    bool Read(const Work& read) override;

private:
    ConnectionPool _pool;
    ChangeQueue _changes{_pool};  // after _pool: it stops before the pool closes
};
