#pragma once
// A database of its own for one test in the run's PostgreSQL server (the ctest fixture `postgres`,
// which writes the state file POSTGRES_STATE), dropped with everything in it when the object goes. Made() is false, with the reason in Error(), when there is no server to make it in: a test then
// fails with that reason.

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <string>

namespace testsupport {

class PostgresDatabase {
public:
    PostgresDatabase() {
        const char* state = POSTGRES_STATE;
        std::ifstream in(state);
        if (!in) {
            _error = std::string("no PostgreSQL server: no ") + state +
                     " (run the test through ctest, whose PostgresStart starts it)";
            return;
        }
        for (std::string line; std::getline(in, line);)
            if (line.rfind("url=", 0) == 0) _server = line.substr(4);
        if (_server.empty()) {
            _error = std::string("no PostgreSQL server: ") + state + " names none (did PostgresStart fail?)";
            return;
        }
        static std::atomic<int> count{0};
        _name = "test_" + std::to_string(getpid()) + "_" + std::to_string(count++);
        if (!Run("DROP DATABASE IF EXISTS " + _name) || !Run("CREATE DATABASE " + _name)) return;
        _url = _server.substr(0, _server.rfind('/') + 1) + _name;
    }
    ~PostgresDatabase() {
        if (!_url.empty()) Run("DROP DATABASE IF EXISTS " + _name + " WITH (FORCE)");
    }
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    bool Made() const { return !_url.empty(); }
    const std::string& Url() const { return _url; }
    const std::string& Error() const { return _error; }

private:
    // The names are made here, never taken from outside, so they can go into the text.
    bool Run(const std::string& sql) {
        PGconn* conn = PQconnectdb(_server.c_str());
        bool ok = PQstatus(conn) == CONNECTION_OK;
        if (ok) {
            PGresult* result = PQexec(conn, sql.c_str());
            ok = PQresultStatus(result) == PGRES_COMMAND_OK;
            if (!ok) _error = PQresultErrorMessage(result);
            PQclear(result);
        } else {
            _error = std::string("cannot reach the PostgreSQL server: ") + PQerrorMessage(conn);
        }
        PQfinish(conn);
        return ok;
    }

    std::string _server;
    std::string _name;
    std::string _url;
    std::string _error;
};

}  // namespace testsupport
