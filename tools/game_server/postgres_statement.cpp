#include "tools/game_server/postgres_statement.h"

#include <libpq-fe.h>

#include <cstdlib>

#include "tools/game_server/postgres_connection.h"

PostgresStatement::PostgresStatement(PostgresConnection& connection, std::string name, int parameters)
    : _connection(connection), _name(std::move(name)), _values(static_cast<size_t>(parameters)) {}

PostgresStatement::~PostgresStatement() {
    if (_result) PQclear(_result);
}

bool PostgresStatement::BindInt(int index, int64_t value) {
    return BindText(index, std::to_string(value));
}

bool PostgresStatement::BindText(int index, std::string_view value) {
    if (index < 1 || static_cast<size_t>(index) > _values.size()) return false;
    _values[static_cast<size_t>(index - 1)].assign(value);
    return true;
}

bool PostgresStatement::Execute() {
    std::vector<const char*> values;
    values.reserve(_values.size());
    for (const std::string& v : _values) values.push_back(v.c_str());
    _result = PQexecPrepared(_connection.Handle(), _name.c_str(), static_cast<int>(values.size()), values.data(),
                             nullptr, nullptr, 0);
    const ExecStatusType status = _result ? PQresultStatus(_result) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        _connection.LogError(_result ? PQresultErrorMessage(_result) : "no answer");
        _failed = true;
        return false;
    }
    const char* changed = PQcmdTuples(_result);
    _connection.SetChanges(changed && *changed ? std::strtoll(changed, nullptr, 10) : 0);
    _row = -1;
    return true;
}

SqlStatement::StepResult PostgresStatement::Step() {
    if (_failed) return StepResult::Error;
    if (!_result && !Execute()) return StepResult::Error;
    ++_row;
    return _row < PQntuples(_result) ? StepResult::Row : StepResult::Done;
}

bool PostgresStatement::Run() {
    if (_failed) return false;
    return _result || Execute();
}

int64_t PostgresStatement::ColumnInt(int column) const {
    if (!_result || _row < 0 || _row >= PQntuples(_result) || column >= PQnfields(_result)) return 0;
    // Integers come as text; a sum comes as a numeric ("12" or "12.0"), read up to the point.
    return std::strtoll(PQgetvalue(_result, _row, column), nullptr, 10);
}

std::string PostgresStatement::ColumnText(int column) const {
    if (!_result || _row < 0 || _row >= PQntuples(_result) || column >= PQnfields(_result)) return {};
    return std::string(PQgetvalue(_result, _row, column),
                       static_cast<size_t>(PQgetlength(_result, _row, column)));
}

bool PostgresStatement::ColumnIsNull(int column) const {
    if (!_result || _row < 0 || _row >= PQntuples(_result) || column >= PQnfields(_result)) return true;
    return PQgetisnull(_result, _row, column) != 0;
}

void PostgresStatement::Reset() {
    if (_result) PQclear(_result);
    _result = nullptr;
    _failed = false;
    _row = -1;
    for (std::string& v : _values) v.clear();
}
