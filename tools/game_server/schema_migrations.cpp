#include "tools/game_server/schema_migrations.h"

#include <string>

#include "engine/core/log.h"

std::optional<int64_t> SchemaMigrations::Version(SqlConnection& db) {
    SqlStatement* read = db.Statement("SELECT version FROM schema_version");
    if (!read) return std::nullopt;
    std::optional<int64_t> version;
    if (read->Step() == SqlStatement::StepResult::Row) version = read->ColumnInt(0);
    read->Reset();
    return version;
}

bool SchemaMigrations::Apply(AccountStorage& storage, const std::vector<std::string_view>& steps) {
    return storage.Change([&steps](SqlConnection& db) {
        if (!db.Lock(SqlConnection::LockKind::Schema, 0) ||
            !db.Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)"))
            return false;
        std::optional<int64_t> version = Version(db);
        if (!version) {
            SqlStatement* first = db.Statement("INSERT INTO schema_version (version) VALUES (0)");
            if (!first || !first->Run()) return false;
            first->Reset();
            version = 0;
        }
        const auto latest = static_cast<int64_t>(steps.size());
        if (*version > latest) {
            engine::Log::Error("accounts: the database's schema is version " + std::to_string(*version) +
                               ", newer than this server's " + std::to_string(latest));
            return false;
        }
        if (*version == latest) return true;
        for (int64_t v = *version; v < latest; ++v) {
            if (!db.Exec(steps[static_cast<size_t>(v)])) {
                engine::Log::Error("accounts: the schema's step to version " + std::to_string(v + 1) + " failed");
                return false;
            }
        }
        SqlStatement* record = db.Statement("UPDATE schema_version SET version = ?1");
        if (!record || !record->BindInt(1, latest)) return false;
        const bool recorded = record->Run();
        record->Reset();
        if (recorded) engine::Log::Info("accounts: schema at version " + std::to_string(latest));
        return recorded;
    }, AccountStorage::Writes::Many);
}
