// The reference server as a studio runs it past one machine: 1, 2 and 4 server processes sharing one
// PostgreSQL database, next to the one SQLite server, under the same closed-loop load (16, then 128
// keep-alive connections spread over the processes in turn, as a load balancer would). PostgreSQL is a
// throw-away cluster of Debian's server package in a temporary folder (tests/support/postgres_cluster),
// run with synchronous_commit=off: like the SQLite server's synchronous=NORMAL, a crash of the machine
// may lose the last answered changes but never leaves a torn one. Prints requests per second, the share
// of the SQLite server's rate for the same run, p50 and p99.
// Start: build/bin/bench_server_scale [seconds per run [server binary]]

#include <fcntl.h>
#include <libpq-fe.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <httplib.h>

#include "bench/load_generator.h"
#include "bench/server_keys.h"
#include "engine/core/json.h"
#include "services/rq_codec.h"
#include "tests/support/server_process.h"
#include "tests/support/temp_folder.h"

namespace {

// The PostgreSQL cluster of the run, stopped when the object goes.
class Cluster {
public:
    explicit Cluster(const std::string& state) : _state(state) {
        const std::string command = std::string(POSTGRES_CLUSTER) + " start '" + state +
                                    "' synchronous_commit=off shared_buffers=256MB";
        FILE* out = popen(command.c_str(), "r");
        char line[256] = {};
        if (out && std::fgets(line, sizeof line, out)) url = line;
        if (out) pclose(out);
        while (!url.empty() && (url.back() == '\n' || url.back() == '\r')) url.pop_back();
    }
    ~Cluster() {
        const std::string command = std::string(POSTGRES_CLUSTER) + " stop '" + _state + "'";
        if (std::system(command.c_str()) != 0) std::fprintf(stderr, "the PostgreSQL cluster did not stop\n");
    }
    // A new empty database of the cluster, its URL; empty on failure.
    std::string Database(const std::string& name) const {
        PGconn* conn = PQconnectdb(url.c_str());
        PGresult* made = PQexec(conn, ("CREATE DATABASE " + name).c_str());
        const bool ok = PQresultStatus(made) == PGRES_COMMAND_OK;
        if (!ok) std::fprintf(stderr, "%s", PQresultErrorMessage(made));
        PQclear(made);
        PQfinish(conn);
        return ok ? url.substr(0, url.rfind('/') + 1) + name : "";
    }

    std::string url;

private:
    std::string _state;
};

struct Kind {
    const char* name;
    std::vector<std::string> requests;
};

std::vector<Kind> Kinds(const std::vector<int32_t>& players, const bench::ServerKeys& keys) {
    using bench::GameBody;
    using bench::HttpRequest;
    std::vector<Kind> kinds = {{"getplayerdata (read)", {}},
                               {"login, known player", {}},
                               {"updateplayerdata", {}},
                               {"login, new account", {}}};
    for (const int32_t id : players) {
        const std::string player = std::to_string(id);
        kinds[0].requests.push_back(HttpRequest(
            0, GameBody(R"({"action":"getplayerdata","playerid":)" + player +
                            R"(,"info":"[\"openid\",\"totalcash\",\"loginday\",\"videonum\",\"maxlevel\",\"withdrawalrecord\"]"})",
                        keys)));
        kinds[1].requests.push_back(HttpRequest(
            0, GameBody(R"({"action":"login","playerid":)" + player + R"(,"version":105,"channel":"default"})",
                        keys)));
        kinds[2].requests.push_back(HttpRequest(0, GameBody(R"({"action":"updateplayerdata","playerid":)" + player +
                                                                R"(,"type":"replace","info":"{\"maxlevel\":12}"})",
                                                            keys)));
    }
    kinds[3].requests.push_back(
        HttpRequest(0, GameBody(R"({"action":"login","playerid":0,"version":105,"channel":"default"})", keys)));
    return kinds;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    const char* binary = argc > 2 ? argv[2] : GAME_SERVER;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: bench_server_scale [seconds per run [server binary]]\n");
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    const testsupport::TempFolder folder("bench-scale");
    if (!folder.Made()) return 1;
    const Cluster cluster(folder.PathOf("postgres.state"));
    if (cluster.url.empty()) {
        std::fprintf(stderr, "PostgreSQL did not start (scripts/setup installs it)\n");
        return 1;
    }
    const bench::ServerKeys keys = bench::ReadServerKeys();
    const struct {
        const char* name;
        bool postgres;
        int processes;
    } setups[] = {{"SQLite, 1 process", false, 1},
                  {"PostgreSQL, 1 process", true, 1},
                  {"PostgreSQL, 2 processes", true, 2},
                  {"PostgreSQL, 4 processes", true, 4}};
    const int CONNECTIONS[] = {16, 128};
    std::map<std::pair<int, std::string>, double> sqlite;  // (connections, kind) → req/s
    std::printf("%.1f s per run after 0.3 s of warm-up; closed loop, one request in flight per connection,\n"
                "connections spread over the processes in turn\n",
                seconds);
    std::printf("%-24s %-22s %4s\n", "setup", "run", "conn");
    int index = 0;
    for (const auto& setup : setups) {
        const std::string db = setup.postgres ? cluster.Database("scale" + std::to_string(index++))
                                              : folder.PathOf("accounts.db");
        if (db.empty()) return 1;
        std::vector<std::unique_ptr<testsupport::ServerProcess>> servers;
        std::vector<int> ports;
        for (int p = 0; p < setup.processes; ++p) {
            servers.push_back(std::make_unique<testsupport::ServerProcess>(
                binary, std::vector<std::string>{"--db", db},
                folder.PathOf("server" + std::to_string(index) + "-" + std::to_string(p) + ".log")));
            if (servers.back()->port <= 0) {
                std::fprintf(stderr, "a server did not start (%s)\n", setup.name);
                return 1;
            }
            ports.push_back(servers.back()->port);
        }
        const std::vector<int32_t> players = bench::MakePlayers(ports[0], keys, 128);
        if (players.size() != 128) {
            std::fprintf(stderr, "could not log in the benchmark's players (%s)\n", setup.name);
            return 1;
        }
        const std::vector<Kind> kinds = Kinds(players, keys);
        for (const int connections : CONNECTIONS) {
            for (const Kind& kind : kinds) {
                bench::Load load(ports, kind.requests);
                const bench::Figures f = load.Run(connections, seconds);
                double& base = sqlite[{connections, kind.name}];
                if (!setup.postgres) base = f.perSecond;
                std::printf("%-24s %-22s %4d  %9.0f req/s  %5.2f x sqlite  p50 %6.2f ms  p99 %6.2f ms  errors %ld\n",
                            setup.name, kind.name, connections, f.perSecond, base > 0 ? f.perSecond / base : 0.0,
                            f.p50Ms, f.p99Ms, f.errors);
                std::fflush(stdout);
            }
        }
    }
    return 0;
}
