#pragma once
// A SQLite connection as the account store's SqlConnection: its statements are the connection's own
// cached ones. Changes run one at a time on the pool's writer, so Lock has nothing to do.

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/storage/sqlite_db.h"
#include "tools/game_server/sql_connection.h"

class SqliteConnection : public engine::SqliteDb, public SqlConnection {
public:
    SqlStatement* Statement(std::string_view sql) override;
    bool Exec(std::string_view sql) override { return engine::SqliteDb::Exec(sql); }
    int64_t Changes() override;
    bool Lock(LockKind, int32_t) override { return true; }

private:
    class Bound : public SqlStatement {
    public:
        explicit Bound(engine::SqliteStatement* statement) : _statement(statement) {}
        bool BindInt(int index, int64_t value) override { return _statement->BindInt(index, value); }
        bool BindText(int index, std::string_view value) override { return _statement->BindText(index, value); }
        StepResult Step() override;
        bool Run() override { return _statement->Run(); }
        int64_t ColumnInt(int column) const override { return _statement->ColumnInt(column); }
        std::string ColumnText(int column) const override { return _statement->ColumnText(column); }
        bool ColumnIsNull(int column) const override;
        void Reset() override { _statement->Reset(); }

    private:
        engine::SqliteStatement* _statement;
    };

    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, Bound, TextHash, std::equal_to<>> _statements;
};
