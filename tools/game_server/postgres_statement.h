#pragma once
// A prepared statement on one PostgreSQL connection. The parameters go as text (PostgreSQL reads them
// as the columns' types), the whole answer comes back at once and its rows are read from it.

#include <string>
#include <vector>

#include "tools/game_server/sql_statement.h"

class PostgresConnection;
struct pg_result;

class PostgresStatement : public SqlStatement {
public:
    PostgresStatement(PostgresConnection& connection, std::string name, int parameters);
    ~PostgresStatement() override;
    PostgresStatement(const PostgresStatement&) = delete;
    PostgresStatement& operator=(const PostgresStatement&) = delete;

    bool BindInt(int index, int64_t value) override;
    bool BindText(int index, std::string_view value) override;
    StepResult Step() override;
    bool Run() override;
    int64_t ColumnInt(int column) const override;
    std::string ColumnText(int column) const override;
    bool ColumnIsNull(int column) const override;
    void Reset() override;

private:
    bool Execute();

    PostgresConnection& _connection;
    const std::string _name;
    std::vector<std::string> _values;
    pg_result* _result = nullptr;
    bool _failed = false;
    int _row = -1;
};
