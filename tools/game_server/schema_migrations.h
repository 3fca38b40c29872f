#pragma once
// The schema's version, kept in the database beside the tables it describes, and the steps that bring
// an older database up to date, run at start in one change (under a lock, so several servers starting
// on one database at once run each step once). A database without a version yet counts as version 0,
// so the first step must hold for a database made before versions (CREATE … IF NOT EXISTS).

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "tools/game_server/account_storage.h"

class SchemaMigrations {
public:
    // Runs steps[version …] and records the new version; false (logged) when a step fails (nothing of
    // the run stays) or the database is newer than the steps.
    static bool Apply(AccountStorage& storage, const std::vector<std::string_view>& steps);
    // The version recorded; none when there is none yet or it cannot be read.
    static std::optional<int64_t> Version(SqlConnection& db);
};
