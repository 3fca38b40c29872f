/*
 * Drives HTTP servers on loopback with many keep-alive connections and measures throughput and
 * latency. Run splits the connections over threads, and each thread works through its own Load
 * with its own epoll set, so the workers share no counters. Within a share, each connection has
 * one request in flight: Ready sends it, collects the answer, records the time and starts the
 * next. Connections that break go through Reopen or Fail and carry on. Results count only after a
 * short warm-up, and Run merges the shares once all threads have joined.
 */
#include "bench/load_generator.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <httplib.h>

#include "engine/core/json.h"
#include "services/rq_codec.h"

namespace bench {

// Content-Length counts bytes and the body is appended as a std::string, so scrambled bodies may
// contain zero bytes. HTTP/1.1 without a Connection header asks the server to keep the connection
// open.
std::string HttpRequest(int port, const std::string& body) {
    return "POST / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
           "\r\nContent-Type: application/octet-stream\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

std::string GameBody(const std::string& request, const ServerKeys& keys) {
    const std::vector<uint8_t> bytes = RqCodec::Encrypt(request, keys.encrypt);
    return std::string(bytes.begin(), bytes.end());
}

// Logs in one player at a time and stops at the first failure, so the result may hold fewer than
// count ids. An answer without "playerid" adds a 0.
std::vector<int32_t> MakePlayers(int port, const ServerKeys& keys, int count) {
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

// Uses one thread for every four connections, within 1 and MAX_THREADS. The remainder goes to the
// first threads: 11 connections on 2 threads become 6 and 5, with first at 0 and 6.
Figures Load::Run(int connections, double seconds) {
    const int threads = std::clamp(connections / 4, 1, MAX_THREADS);
    std::vector<Load> shares(static_cast<size_t>(threads), Load(_ports, _requests));
    std::vector<Figures> figures(shares.size());
    const Clock::time_point start = Clock::now();
    std::vector<std::thread> workers;
    int first = 0;
    for (int t = 0; t < threads; ++t) {
        const int count = connections / threads + (t < connections % threads ? 1 : 0);
        // t, first and count change as the loop goes on, so they are captured by value. The rest
        // is captured by reference, which holds because the workers are joined before those locals
        // end. Each worker writes only its own slots.
        workers.emplace_back([&, t, first, count] {
            figures[static_cast<size_t>(t)] = shares[static_cast<size_t>(t)].RunShare(first, count, start, seconds);
        });
        first += count;
    }
    for (std::thread& worker : workers) worker.join();
    Figures f;
    _latencies.clear();
    for (size_t t = 0; t < shares.size(); ++t) {
        f.perSecond += figures[t].perSecond;
        f.errors += figures[t].errors;
        f.reconnects += figures[t].reconnects;
        _latencies.insert(_latencies.end(), shares[t]._latencies.begin(), shares[t]._latencies.end());
    }
    // Percentiles can't be added or averaged across threads, so they are taken from the merged
    // samples.
    SetPercentiles(f, _latencies);
    return f;
}

// Sorts the caller's vector in place and turns microseconds into milliseconds. 200 samples use
// indexes 100 and 198. Without samples, f keeps its values.
void SetPercentiles(Figures& f, std::vector<double>& latencies) {
    if (latencies.empty()) return;
    std::sort(latencies.begin(), latencies.end());
    f.p50Ms = latencies[latencies.size() / 2] / 1000.0;
    f.p99Ms = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)] / 1000.0;
}

Figures Load::RunShare(int first, int count, Clock::time_point start, double seconds) {
    _first = first;
    _epoll = epoll_create1(0);
    _conns.assign(static_cast<size_t>(count), Conn{});
    for (size_t i = 0; i < _conns.size(); ++i) {
        const size_t whole = static_cast<size_t>(_first) + i;  // the connection's number in the whole run
        // Numbering across the whole run spreads requests and ports evenly over all shares: with 3
        // requests, connection 7 takes request 1 whichever thread owns it.
        _conns[i].request = &_requests[whole % _requests.size()];
        _conns[i].port = _ports[whole % _ports.size()];
        Open(i);
    }
    const auto warmEnd = start + std::chrono::milliseconds(300);
    const auto end =
        warmEnd + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    _latencies.clear();
    _counting = false;
    std::vector<epoll_event> events(256);
    for (;;) {
        const auto now = Clock::now();
        // Warm-up ends here, once: the counters restart from zero. A request begun during warm-up
        // but answered later still counts, with its full latency.
        if (!_counting && now >= warmEnd) {
            _counting = true;
            _answered = 0;
            _errors = _reconnects = 0;
        }
        if (now >= end) break;
        // The 10 ms timeout lets the loop see the end time even when no socket is active.
        const int n = epoll_wait(_epoll, events.data(), static_cast<int>(events.size()), 10);
        for (int e = 0; e < n; ++e) Ready(static_cast<size_t>(events[static_cast<size_t>(e)].data.u64));
    }
    for (Conn& c : _conns)
        if (c.fd >= 0) close(c.fd);
    close(_epoll);
    Figures f;
    f.perSecond = static_cast<double>(_answered) / seconds;
    f.errors = _errors;
    f.reconnects = _reconnects;
    return f;
}

void Load::Open(size_t i) {
    Conn& c = _conns[i];
    // A retried request keeps its first start time, so its latency includes the lost attempt.
    if (!c.restart) c.start = Clock::now();
    c.restart = false;
    c.fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    int yes = 1;
    setsockopt(c.fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(c.port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    c.connecting = connect(c.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0;
    c.sent = 0;
    c.in.clear();
    epoll_event ev{};
    // A non-blocking connect reports its outcome through writability, so the same event covers
    // both connecting and sending.
    ev.events = EPOLLOUT;
    ev.data.u64 = i;
    epoll_ctl(_epoll, EPOLL_CTL_ADD, c.fd, &ev);
}

// Closing the descriptor also takes it out of the epoll set, so Open can register the new one.
// With keepStart the same request is sent again under its old start time.
void Load::Reopen(size_t i, bool keepStart) {
    Conn& c = _conns[i];
    close(c.fd);
    c.fd = -1;
    c.restart = keepStart;
    if (_counting) ++_reconnects;
    Open(i);
}

void Load::Watch(size_t i, uint32_t events) {
    epoll_event ev{};
    ev.events = events;
    ev.data.u64 = i;
    epoll_ctl(_epoll, EPOLL_CTL_MOD, _conns[i].fd, &ev);
}

void Load::Fail(size_t i) {
    if (_counting) ++_errors;
    Reopen(i, false);
}

// Moves one connection a step further: finish connecting, send, or receive. epoll is
// level-triggered here, so one send or recv per call is enough; whatever is left raises another
// event.
void Load::Ready(size_t i) {
    Conn& c = _conns[i];
    if (c.connecting) {
        int error = 0;
        socklen_t length = sizeof error;
        getsockopt(c.fd, SOL_SOCKET, SO_ERROR, &error, &length);
        if (error != 0) return Fail(i);
        c.connecting = false;
    }
    if (c.sent < c.request->size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE would end the process.
        const ssize_t n =
            send(c.fd, c.request->data() + c.sent, c.request->size() - c.sent, MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN) return Reopen(i, true);
        if (n > 0) c.sent += static_cast<size_t>(n);
        if (c.sent < c.request->size()) return;
        // An idle socket is nearly always writable, so still watching EPOLLOUT would wake the loop
        // without pause while the answer is due.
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
    // Header names may come in any case. The status line is lowered too, hence the lower-case
    // "http/1.1 200" below.
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char ch) { return std::tolower(ch); });
    const size_t lengthAt = head.find("content-length:");
    const size_t length =
        lengthAt == std::string::npos ? 0 : std::strtoul(head.c_str() + lengthAt + 15, nullptr, 10);
    // The answer may arrive in pieces: with headerEnd at 80 and a length of 20, it is complete at
    // 80 + 4 + 20 = 104 bytes.
    if (c.in.size() < headerEnd + 4 + length) return;
    const bool ok = head.rfind("http/1.1 200", 0) == 0;
    if (_counting) {
        ++_answered;
        if (!ok) ++_errors;
        _latencies.push_back(static_cast<double>(
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - c.start).count()));
    }
    // This request is already answered and recorded, so the new connection starts a fresh one with
    // a new start time.
    if (head.find("connection: close") != std::string::npos) return Reopen(i, false);
    c.in.clear();
    c.sent = 0;
    c.start = Clock::now();
    Watch(i, EPOLLOUT);
}

}  // namespace bench
