// The reference game server against a bare floor: the same HTTP library answering a fixed body, in a
// second process, under one load generator. Each run keeps 16, then 128 keep-alive connections busy
// (one request in flight on each, a new one sent as soon as its answer is in) for a few seconds, taken in
// turns with as long on the floor, and prints requests per second, the game server's share of the floor's
// measured beside it, and the p50 / p99 latency.
// A connection the server closes is opened again at once; the reconnect counts in the next request's
// latency. Start: build/bin/bench_server_load [seconds per run [runs whose name holds this text [server
// binary]]]

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/load_generator.h"
#include "bench/server_keys.h"
#include "engine/core/json.h"
#include "services/rq_codec.h"
#include "tests/support/server_process.h"
#include "tests/support/temp_folder.h"

namespace {

using bench::Figures;
using bench::GameBody;
using bench::HttpRequest;
using bench::Load;
using bench::Print;

// A child process serving on a loopback port, ended with SIGTERM when the object goes.
class Child {
public:
    ~Child() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    pid_t pid = -1;
    int port = 0;
};

// The floor: what the library itself answers with a fixed body, with as many workers as the largest
// run has connections and keep-alive left open, so only the transport is measured.
void RunFloor(int portPipe) {
    httplib::Server server;
    server.new_task_queue = [] { return new httplib::ThreadPool(160); };
    server.set_keep_alive_max_count(1'000'000);
    server.set_keep_alive_timeout(1);
    server.set_tcp_nodelay(true);
    server.Post(".*", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("[101,102,103,104,105,106,107,108,109,110]", "application/json");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    if (write(portPipe, &port, sizeof port) != static_cast<ssize_t>(sizeof port)) _exit(1);
    close(portPipe);
    server.listen_after_bind();
    _exit(0);
}

bool StartFloor(Child& child) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    child.pid = fork();
    if (child.pid == 0) {
        close(fds[0]);
        RunFloor(fds[1]);
    }
    close(fds[1]);
    const bool read_ =
        read(fds[0], &child.port, sizeof child.port) == static_cast<ssize_t>(sizeof child.port);
    close(fds[0]);
    return read_ && child.port > 0;
}

// A run and its floor measured in turns: `rounds` slices of each, the floor first in every other round, so
// that a shared machine whose speed drifts by tens of per cent within a minute meets both alike. Each
// side's figures are over all its slices together (its rate the mean, its percentiles of every request).
struct Alternated {
    Figures run, floor;
};

Alternated Alternate(Load& run, Load& floor, int connections, double seconds, int rounds) {
    struct Side {
        Load* load;
        double answered = 0;
        std::vector<double> latencies;
        Figures f;
        void Slice(int connections, double seconds) {
            const Figures slice = load->Run(connections, seconds);
            answered += slice.perSecond * seconds;
            f.errors += slice.errors;
            f.reconnects += slice.reconnects;
            latencies.insert(latencies.end(), load->Latencies().begin(), load->Latencies().end());
        }
        Figures Total(double seconds) {
            f.perSecond = answered / seconds;
            bench::SetPercentiles(f, latencies);
            return f;
        }
    };
    Side sides[2] = {{&floor}, {&run}};
    const double slice = seconds / rounds;
    for (int round = 0; round < rounds; ++round)
        for (int k = 0; k < 2; ++k) sides[(round + k) % 2].Slice(connections, slice);
    return {sides[1].Total(seconds), sides[0].Total(seconds)};
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    const std::string only = argc > 2 ? argv[2] : "";
    // Another build of the server (an older one, to compare) may stand in for this tree's.
    const char* server = argc > 3 ? argv[3] : GAME_SERVER;
    if (seconds <= 0) {
        std::fprintf(
            stderr,
            "usage: bench_server_load [seconds per run [runs whose name holds this text [server binary]]]\n");
        return 2;
    }
    const int CONNECTIONS[] = {16, 128};
    // Slices of each run and of its floor, taken in turns.
    constexpr int ROUNDS = 3;
    // Started first, before this process has any thread to lose in the fork.
    Child floorServer;
    if (!StartFloor(floorServer)) {
        std::fprintf(stderr, "the floor server did not start\n");
        return 1;
    }
    // The server's database and log, in a folder of this run's own.
    const testsupport::TempFolder folder("bench-load");
    if (!folder.Made()) {
        std::fprintf(stderr, "no temporary folder for the reference server\n");
        return 1;
    }
    const testsupport::ServerProcess game(server, {"--db", folder.PathOf("accounts.db")}, folder.PathOf("server.log"));
    if (game.port <= 0) {
        std::fprintf(stderr, "the reference server did not start\n");
        return 1;
    }
    const bench::ServerKeys keys = bench::ReadServerKeys();
    const std::vector<int32_t> players = bench::MakePlayers(game.port, keys, 128);
    if (players.size() != 128) {
        std::fprintf(stderr, "could not log in the benchmark's players\n");
        return 1;
    }
    std::vector<std::string> late = {HttpRequest(
        game.port,
        GameBody(
            R"({"action":"getLate","packagename":"com.vex.blockpuzzle","channel":"default","version":105})",
            keys))};
    std::vector<std::string> data, logins, uploads, newAccounts;
    for (const int32_t id : players) {
        const std::string player = std::to_string(id);
        data.push_back(HttpRequest(
            game.port,
            GameBody(
                R"({"action":"getplayerdata","playerid":)" + player +
                    R"(,"info":"[\"openid\",\"totalcash\",\"loginday\",\"videonum\",\"maxlevel\",\"withdrawalrecord\"]"})",
                keys)));
        uploads.push_back(
            HttpRequest(game.port, GameBody(R"({"action":"updateplayerdata","playerid":)" + player +
                                                R"(,"type":"replace","info":"{\"maxlevel\":12}"})",
                                            keys)));
        logins.push_back(HttpRequest(game.port, GameBody(R"({"action":"login","playerid":)" + player +
                                                             R"(,"version":105,"channel":"default"})",
                                                         keys)));
    }
    newAccounts.push_back(HttpRequest(
        game.port, GameBody(R"({"action":"login","playerid":0,"version":105,"channel":"default"})", keys)));

    std::printf("%.1f s per run and as long for its floor, in %d turns of each (0.3 s of warm-up each); closed loop,"
                " one request in flight per connection\n",
                seconds, ROUNDS);
    std::printf("%-26s %4s\n", "run", "conn");
    for (const int connections : CONNECTIONS) {
        Load floorLoad(floorServer.port,
                       {HttpRequest(floorServer.port, late[0].substr(late[0].find("\r\n\r\n") + 4))});
        const struct {
            const char* name;
            const std::vector<std::string>* requests;
        } runs[] = {{"game getLate (no storage)", &late},
                    {"game getplayerdata (read)", &data},
                    {"game login, known player", &logins},
                    {"game updateplayerdata", &uploads},
                    {"game login, new account", &newAccounts}};
        for (const auto& run : runs) {
            if (std::string(run.name).find(only) == std::string::npos) continue;
            Load load(game.port, *run.requests);
            const Alternated figures = Alternate(load, floorLoad, connections, seconds, ROUNDS);
            Print("floor (fixed body)", connections, figures.floor, std::nullopt);
            Print(run.name, connections, figures.run, figures.floor.perSecond);
        }
    }
    return 0;
}
