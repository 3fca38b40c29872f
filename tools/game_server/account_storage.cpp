/*
 * Chooses the storage backend from the address and hands it out only once its own Open has
 * succeeded.
 */
#include "tools/game_server/account_storage.h"

#include "tools/game_server/database_url.h"
#include "tools/game_server/postgres_storage.h"
#include "tools/game_server/sqlite_storage.h"

std::unique_ptr<AccountStorage> AccountStorage::Open(const std::string& address) {
    if (DatabaseUrl::IsPostgres(address)) {
        auto storage = std::make_unique<PostgresStorage>();
        // A PostgreSQL failure ends here, with no fallback to SQLite.
        if (!storage->Open(address)) return nullptr;
        return storage;
    }
    auto storage = std::make_unique<SqliteStorage>();
    if (!storage->Open(address)) return nullptr;
    return storage;
}
