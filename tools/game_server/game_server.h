#pragma once
// The HTTP side: one POST endpoint (any path) whose body is a scrambled request, answered with the
// scrambled answer as a JSON array of byte values. Bind, then Listen on one thread; Stop from any
// other (it waits until the server runs, so a stop right after Bind is not lost).

#include <httplib.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "tools/game_server/request_dispatcher.h"

class GameServer {
public:
    // Workers, and connections the kernel queues before they are accepted (the library's own queue
    // of 5 drops the rest, and their clients retry a second later). The library serves one connection
    // per worker, idle ones too, so WORKERS are kept ready and more are started as connections need
    // them, up to MAX_WORKERS: a few hundred clients that connect and send nothing (or half a request)
    // would otherwise hold every worker and stall real requests for seconds. The library waits on its
    // sockets with select(), which takes descriptors below 1024 only, so more workers would find nothing
    // they could serve.
    static constexpr size_t WORKERS = 64;
    static constexpr size_t MAX_WORKERS = 1000;
    // A worker beyond WORKERS leaves after this long without work.
    static constexpr double IDLE_WORKER_SECONDS = 30;
    static constexpr int LISTEN_BACKLOG = 128;
    // Requests one connection may send before the server closes it. The library's default of 5 made
    // the game's clients (and any load) open a connection for every fifth request; a bound this high
    // only keeps a connection from living forever.
    static constexpr size_t KEEP_ALIVE_MAX_REQUESTS = 100'000;
    // Seconds a connection may wait between the bytes of a request before it is dropped.
    static constexpr time_t READ_TIMEOUT_SECONDS = 5;
    // Longest request body accepted; the game's requests are a few hundred bytes.
    static constexpr std::size_t MAX_BODY = 64 * 1024;

    using LogLine = std::function<void(std::string_view)>;

    // The keys are the game's: requests are scrambled with encryptKey, answers with decryptKey.
    GameServer(const RequestDispatcher& dispatcher, int32_t encryptKey, int32_t decryptKey, LogLine log);

    // Binds host:port (port 0: a free one). The bound port, or −1 when binding failed.
    int Bind(const std::string& host, int port);
    // Serves until Stop; false when it could not run.
    bool Listen();
    void Stop();

private:
    void Serve(const httplib::Request& request, httplib::Response& response);

    const RequestDispatcher& _dispatcher;
    int32_t _encryptKey;
    int32_t _decryptKey;
    LogLine _log;
    httplib::Server _server;
    std::atomic<bool> _listenEnded{false};
    int _listenSocket = -1;
};
