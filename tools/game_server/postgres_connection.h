#pragma once
// One libpq connection as the account store's SqlConnection. Statements are prepared once per
// connection, their ?N parameters written as PostgreSQL's $N; Lock takes a transaction-level advisory
// lock, held by the database for every connection of every server process until the change commits.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "tools/game_server/postgres_statement.h"
#include "tools/game_server/sql_connection.h"

struct pg_conn;

class PostgresConnection : public SqlConnection {
public:
    // Connects to url (a postgresql:// URL); nullptr, logged without the URL's password, on failure.
    static std::unique_ptr<PostgresConnection> Connect(const std::string& url);
    ~PostgresConnection() override;
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    SqlStatement* Statement(std::string_view sql) override;
    bool Exec(std::string_view sql) override;
    int64_t Changes() override { return _changes; }
    bool Lock(LockKind kind, int32_t key) override;

    // False once the connection to the server is lost; the pool then drops it.
    bool Healthy() const;
    pg_conn* Handle() const { return _conn; }
    void SetChanges(int64_t changes) { _changes = changes; }
    // Logs a failed command with the server's message (which never holds the URL).
    void LogError(std::string_view what) const;

    // sql with ?N written as $N.
    static std::string Numbered(std::string_view sql, int& parameters);

private:
    explicit PostgresConnection(pg_conn* conn) : _conn(conn) {}

    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    pg_conn* _conn;
    int64_t _changes = 0;
    std::unordered_map<std::string, std::unique_ptr<PostgresStatement>, TextHash, std::equal_to<>> _statements;
};
