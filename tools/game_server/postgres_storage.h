#pragma once
// The accounts in one PostgreSQL database that several server processes may share. Each change runs in
// a transaction of its own on a pooled connection, many at once; what one change reads and then writes
// is guarded by advisory locks the change takes first (see SqlConnection::Lock), so two processes can
// no more pay one tier twice, or two tiers from one balance, than two threads of one process can. The
// unique (player, tier) key of the withdrawals stands behind the locks.

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tools/game_server/account_storage.h"
#include "tools/game_server/postgres_connection.h"

class PostgresStorage : public AccountStorage {
public:
    // Connections one process keeps at most; a change or read waits for one beyond that. Several
    // processes on one server stay below PostgreSQL's usual max_connections of 100.
    static constexpr std::size_t MAX_CONNECTIONS = 16;

    // Connects to url and brings the schema up to date; false (logged without the password) on failure.
    bool Open(const std::string& url);

    // Every change runs in a transaction of its own, so how much it writes makes no difference here.
    bool Change(const Work& change, Writes writes) override;
    bool Read(const Work& read) override;

private:
    std::unique_ptr<PostgresConnection> Take();
    void Give(std::unique_ptr<PostgresConnection> connection);

    std::string _url;
    std::mutex _mutex;
    std::condition_variable _returned;
    std::vector<std::unique_ptr<PostgresConnection>> _idle;
    std::size_t _lent = 0;
};
