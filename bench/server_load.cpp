// The reference game server against a bare floor: the same HTTP library answering a fixed body, in a
// second process, under one load generator. Each run keeps 16, then 128 keep-alive connections busy
// (one request in flight on each, a new one sent as soon as its answer is in) for a few seconds and
// prints requests per second, the game server's share of the floor's, and the p50 / p99 latency.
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

#include "bench/server_keys.h"
#include "engine/core/json.h"
#include "services/rq_codec.h"
#include "tests/support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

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

bool StartGameServer(Child& child, const std::string& folder, const char* binary) {
    int out[2];
    if (pipe(out) != 0) return false;
    const std::string db = folder + "/accounts.db", log = folder + "/server.log";
    child.pid = fork();
    if (child.pid == 0) {
        dup2(out[1], 1);
        dup2(open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        close(out[0]);
        execl(binary, binary, "--port", "0", "--db", db.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    FILE* lines = fdopen(out[0], "r");
    char line[128] = {};
    const bool got = lines && std::fgets(line, sizeof line, lines);
    if (lines) std::fclose(lines);
    return got && std::sscanf(line, "listening on 127.0.0.1:%d", &child.port) == 1 && child.port > 0;
}

std::string HttpRequest(int port, const std::string& body) {
    return "POST / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
           "\r\nContent-Type: application/octet-stream\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

std::string GameBody(const std::string& request, const bench::ServerKeys& keys) {
    const std::vector<uint8_t> bytes = RqCodec::Encrypt(request, keys.encrypt);
    return std::string(bytes.begin(), bytes.end());
}

struct Figures {
    double perSecond = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    long errors = 0;
    long reconnects = 0;
};

// Closed-loop load on one epoll thread: every connection has one request in flight at all times.
// requests[i % size] is what connection i sends.
class Load {
public:
    Load(int port, std::vector<std::string> requests) : _port(port), _requests(std::move(requests)) {}

    Figures Run(int connections, double seconds) {
        _epoll = epoll_create1(0);
        _conns.assign(static_cast<size_t>(connections), Conn{});
        for (size_t i = 0; i < _conns.size(); ++i) {
            _conns[i].request = &_requests[i % _requests.size()];
            Open(i);
        }
        const auto warmEnd = Clock::now() + std::chrono::milliseconds(300);
        const auto end =
            warmEnd + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        _latencies.clear();
        _counting = false;
        long answered = 0;
        std::vector<epoll_event> events(256);
        for (;;) {
            const auto now = Clock::now();
            if (!_counting && now >= warmEnd) {
                _counting = true;
                _answered = 0;
                _errors = _reconnects = 0;
            }
            if (now >= end) break;
            const int n = epoll_wait(_epoll, events.data(), static_cast<int>(events.size()), 10);
            for (int e = 0; e < n; ++e) Ready(static_cast<size_t>(events[static_cast<size_t>(e)].data.u64));
        }
        answered = _answered;
        for (Conn& c : _conns)
            if (c.fd >= 0) close(c.fd);
        close(_epoll);
        Figures f;
        f.perSecond = static_cast<double>(answered) / seconds;
        f.errors = _errors;
        f.reconnects = _reconnects;
        if (!_latencies.empty()) {
            std::sort(_latencies.begin(), _latencies.end());
            f.p50Ms = _latencies[_latencies.size() / 2] / 1000.0;
            f.p99Ms = _latencies[std::min(_latencies.size() - 1, _latencies.size() * 99 / 100)] / 1000.0;
        }
        return f;
    }

private:
    struct Conn {
        int fd = -1;
        bool connecting = false;
        const std::string* request = nullptr;
        size_t sent = 0;
        std::string in;
        Clock::time_point start;
        bool restart = false;  // the request is sent again on a new connection, its start kept
    };

    void Open(size_t i) {
        Conn& c = _conns[i];
        if (!c.restart) c.start = Clock::now();
        c.restart = false;
        c.fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        int yes = 1;
        setsockopt(c.fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(_port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        c.connecting = connect(c.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0;
        c.sent = 0;
        c.in.clear();
        epoll_event ev{};
        ev.events = EPOLLOUT;
        ev.data.u64 = i;
        epoll_ctl(_epoll, EPOLL_CTL_ADD, c.fd, &ev);
    }

    void Reopen(size_t i, bool keepStart) {
        Conn& c = _conns[i];
        close(c.fd);
        c.fd = -1;
        c.restart = keepStart;
        if (_counting) ++_reconnects;
        Open(i);
    }

    void Watch(size_t i, uint32_t events) {
        epoll_event ev{};
        ev.events = events;
        ev.data.u64 = i;
        epoll_ctl(_epoll, EPOLL_CTL_MOD, _conns[i].fd, &ev);
    }

    void Fail(size_t i) {
        if (_counting) ++_errors;
        Reopen(i, false);
    }

    void Ready(size_t i) {
        Conn& c = _conns[i];
        if (c.connecting) {
            int error = 0;
            socklen_t length = sizeof error;
            getsockopt(c.fd, SOL_SOCKET, SO_ERROR, &error, &length);
            if (error != 0) return Fail(i);
            c.connecting = false;
        }
        if (c.sent < c.request->size()) {
            const ssize_t n =
                send(c.fd, c.request->data() + c.sent, c.request->size() - c.sent, MSG_NOSIGNAL);
            if (n < 0 && errno != EAGAIN) return Reopen(i, true);
            if (n > 0) c.sent += static_cast<size_t>(n);
            if (c.sent < c.request->size()) return;
            Watch(i, EPOLLIN);
            return;
        }
        char buffer[16384];
        const ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
        if (n < 0) {
            if (errno == EAGAIN) return;
            return c.in.empty() ? Reopen(i, true) : Fail(i);
        }
        // Closed before any of the answer: the server ended the keep-alive; send it again.
        if (n == 0) return c.in.empty() ? Reopen(i, true) : Fail(i);
        c.in.append(buffer, static_cast<size_t>(n));
        const size_t headerEnd = c.in.find("\r\n\r\n");
        if (headerEnd == std::string::npos) return;
        std::string head = c.in.substr(0, headerEnd);
        std::transform(head.begin(), head.end(), head.begin(),
                       [](unsigned char ch) { return std::tolower(ch); });
        const size_t lengthAt = head.find("content-length:");
        const size_t length =
            lengthAt == std::string::npos ? 0 : std::strtoul(head.c_str() + lengthAt + 15, nullptr, 10);
        if (c.in.size() < headerEnd + 4 + length) return;
        const bool ok = head.rfind("http/1.1 200", 0) == 0;
        if (_counting) {
            ++_answered;
            if (!ok) ++_errors;
            _latencies.push_back(static_cast<double>(
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - c.start).count()));
        }
        if (head.find("connection: close") != std::string::npos) return Reopen(i, false);
        c.in.clear();
        c.sent = 0;
        c.start = Clock::now();
        Watch(i, EPOLLOUT);
    }

    int _port;
    std::vector<std::string> _requests;
    std::vector<Conn> _conns;
    std::vector<double> _latencies;
    int _epoll = -1;
    bool _counting = false;
    long _answered = 0;
    long _errors = 0;
    long _reconnects = 0;
};

void Print(const char* name, int connections, const Figures& f, std::optional<double> floor) {
    std::printf("%-26s %4d  %9.0f req/s", name, connections, f.perSecond);
    if (floor && *floor > 0)
        std::printf("  %5.2f x floor", f.perSecond / *floor);
    else
        std::printf("               ");
    std::printf("  p50 %6.2f ms  p99 %6.2f ms  reconnects %ld  errors %ld\n", f.p50Ms, f.p99Ms, f.reconnects,
                f.errors);
    std::fflush(stdout);
}

// Accounts for the player-data runs, one per connection of the largest run.
std::vector<int32_t> MakePlayers(int port, const bench::ServerKeys& keys, int count) {
    httplib::Client client("127.0.0.1", port);
    std::vector<int32_t> ids;
    for (int i = 0; i < count; ++i) {
        const auto result = client.Post(
            "/", GameBody(R"({"action":"login","playerid":0,"version":105,"channel":"default"})", keys),
            "application/octet-stream");
        if (!result || result->status != 200) break;
        const auto text = RqCodec::Decrypt(result->body, keys.decrypt);
        const auto answer = text ? engine::ParseJson(*text) : std::nullopt;
        if (!answer || !answer->is_object()) break;
        ids.push_back(answer->value("playerid", 0));
    }
    return ids;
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
    // Started first, before this process has any thread to lose in the fork.
    Child floorServer;
    if (!StartFloor(floorServer)) {
        std::fprintf(stderr, "the floor server did not start\n");
        return 1;
    }
    // The server's database and log, in a folder of this run's own.
    const testsupport::TempFolder folder("bench-load");
    Child game;
    if (!folder.Made() || !StartGameServer(game, folder.Path().string(), server)) {
        std::fprintf(stderr, "the reference server did not start\n");
        return 1;
    }
    const bench::ServerKeys keys = bench::ReadServerKeys();
    const std::vector<int32_t> players = MakePlayers(game.port, keys, 128);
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

    std::printf("%.1f s per run after 0.3 s of warm-up; closed loop, one request in flight per connection\n",
                seconds);
    std::printf("%-26s %4s\n", "run", "conn");
    for (const int connections : CONNECTIONS) {
        Load floorLoad(floorServer.port,
                       {HttpRequest(floorServer.port, late[0].substr(late[0].find("\r\n\r\n") + 4))});
        const Figures floor = floorLoad.Run(connections, seconds);
        Print("floor (fixed body)", connections, floor, std::nullopt);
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
            Print(run.name, connections, load.Run(connections, seconds), floor.perSecond);
        }
    }
    return 0;
}
