#include "tools/game_server/postgres_connection.h"

#include <libpq-fe.h>

#include <cctype>

#include "engine/core/log.h"
#include "tools/game_server/database_url.h"

std::unique_ptr<PostgresConnection> PostgresConnection::Connect(const std::string& url) {
    PGconn* conn = PQconnectdb(url.c_str());
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        std::string reason = conn ? PQerrorMessage(conn) : "out of memory";
        while (!reason.empty() && std::isspace(static_cast<unsigned char>(reason.back()))) reason.pop_back();
        engine::Log::Error("postgresql: cannot connect to " + DatabaseUrl::Redacted(url) + ": " + reason);
        if (conn) PQfinish(conn);
        return nullptr;
    }
    // Notices (a table that already exists, …) are for a person at a console, not the server's log.
    PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
    return std::unique_ptr<PostgresConnection>(new PostgresConnection(conn));
}

PostgresConnection::~PostgresConnection() {
    _statements.clear();
    if (_conn) PQfinish(_conn);
}

std::string PostgresConnection::Numbered(std::string_view sql, int& parameters) {
    std::string out;
    out.reserve(sql.size());
    parameters = 0;
    for (size_t i = 0; i < sql.size(); ++i) {
        if (sql[i] != '?') {
            out += sql[i];
            continue;
        }
        out += '$';
        int number = 0;
        while (i + 1 < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i + 1]))) {
            number = number * 10 + (sql[++i] - '0');
            out += sql[i];
        }
        if (number > parameters) parameters = number;
    }
    return out;
}

SqlStatement* PostgresConnection::Statement(std::string_view sql) {
    if (const auto found = _statements.find(sql); found != _statements.end()) return found->second.get();
    int parameters = 0;
    const std::string text = Numbered(sql, parameters);
    const std::string name = "s" + std::to_string(_statements.size());
    PGresult* prepared = PQprepare(_conn, name.c_str(), text.c_str(), parameters, nullptr);
    const bool ok = prepared && PQresultStatus(prepared) == PGRES_COMMAND_OK;
    if (!ok) LogError(prepared ? PQresultErrorMessage(prepared) : PQerrorMessage(_conn));
    if (prepared) PQclear(prepared);
    if (!ok) return nullptr;
    auto statement = std::make_unique<PostgresStatement>(*this, name, parameters);
    return _statements.emplace(std::string(sql), std::move(statement)).first->second.get();
}

bool PostgresConnection::Exec(std::string_view sql) {
    PGresult* result = PQexec(_conn, std::string(sql).c_str());
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!ok) LogError(result ? PQresultErrorMessage(result) : PQerrorMessage(_conn));
    if (result) PQclear(result);
    return ok;
}

bool PostgresConnection::Lock(LockKind kind, int32_t key) {
    SqlStatement* lock =
        Statement("SELECT pg_advisory_xact_lock(CAST(?1 AS integer), CAST(?2 AS integer))");
    if (!lock) return false;
    const bool ok = lock->BindInt(1, static_cast<int32_t>(kind)) && lock->BindInt(2, key) && lock->Run();
    lock->Reset();
    return ok;
}

bool PostgresConnection::Healthy() const {
    return _conn && PQstatus(_conn) == CONNECTION_OK;
}

void PostgresConnection::LogError(std::string_view what) const {
    std::string message(what);
    while (!message.empty() && std::isspace(static_cast<unsigned char>(message.back()))) message.pop_back();
    engine::Log::Error("postgresql: " + message);
}
