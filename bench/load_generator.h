#pragma once
// Closed-loop HTTP load: every connection has one request in flight at all times, the next sent as soon
// as the answer is in. The connections are shared out over up to MAX_THREADS epoll threads (one per four
// connections): one thread alone tops out near 40,000 requests a second, below what a server on the
// other cores can answer, and its queue would be measured as the server's latency. Connection i sends
// requests[i % size] to ports[i % size], so a run spread over several server processes plays the load
// balancer in front of them. A connection the server closes is opened again at once; the reconnect counts
// in the next request's latency.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bench/server_keys.h"

namespace bench {

struct Figures {
    double perSecond = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    long errors = 0;
    long reconnects = 0;
};

// Sorts `latencies` (microseconds) and sets f's p50 and p99 from them; leaves f alone when there are none.
void SetPercentiles(Figures& f, std::vector<double>& latencies);
// A POST of body to the loopback server on port, as one raw request.
std::string HttpRequest(int port, const std::string& body);
// request scrambled as the game scrambles it.
std::string GameBody(const std::string& request, const ServerKeys& keys);
// `count` new accounts made through the server on port (fewer when it stops answering): their ids.
std::vector<int32_t> MakePlayers(int port, const ServerKeys& keys, int count);
// One line: the run's name, its connections, the rate (and its share of floor), p50 and p99.
void Print(const char* name, int connections, const Figures& f, std::optional<double> floor);

class Load {
public:
    Load(std::vector<int> ports, std::vector<std::string> requests)
        : _ports(std::move(ports)), _requests(std::move(requests)) {}
    Load(int port, std::vector<std::string> requests) : Load(std::vector<int>{port}, std::move(requests)) {}

    static constexpr int MAX_THREADS = 4;

    // Keeps connections busy for 0.3 s of warm-up, then for seconds.
    Figures Run(int connections, double seconds);
    // The latencies of the last Run in microseconds, shortest first.
    const std::vector<double>& Latencies() const { return _latencies; }

private:
    using Clock = std::chrono::steady_clock;

    struct Conn {
        int fd = -1;
        bool connecting = false;
        const std::string* request = nullptr;
        std::size_t sent = 0;
        int port = 0;
        std::string in;
        Clock::time_point start;
        bool restart = false;  // the request is sent again on a new connection, its start kept
    };

    // One thread's share: connections first … first + count - 1 (which pick their request and port as
    // the whole run numbers them), from start on. Leaves its latencies in _latencies.
    Figures RunShare(int first, int count, Clock::time_point start, double seconds);
    void Open(std::size_t i);
    void Reopen(std::size_t i, bool keepStart);
    void Watch(std::size_t i, uint32_t events);
    void Fail(std::size_t i);
    void Ready(std::size_t i);

    std::vector<int> _ports;
    std::vector<std::string> _requests;
    std::vector<Conn> _conns;
    int _first = 0;
    std::vector<double> _latencies;
    int _epoll = -1;
    bool _counting = false;
    long _answered = 0;
    long _errors = 0;
    long _reconnects = 0;
};

}  // namespace bench
