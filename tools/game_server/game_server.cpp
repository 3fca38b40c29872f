#include "tools/game_server/game_server.h"

#include <sys/socket.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/core/json.h"
#include "services/rq_codec.h"
#include "tools/game_server/growing_pool.h"

GameServer::GameServer(const RequestDispatcher& dispatcher, int32_t encryptKey, int32_t decryptKey,
                       LogLine log)
    : _dispatcher(dispatcher), _encryptKey(encryptKey), _decryptKey(decryptKey), _log(std::move(log)) {
    _server.set_payload_max_length(MAX_BODY);
    // Short keep-alive and read time-outs: an idle connection would otherwise hold a worker, and Stop, for
    // seconds.
    _server.set_keep_alive_timeout(1);
    _server.set_keep_alive_max_count(KEEP_ALIVE_MAX_REQUESTS);
    // Answers go out as headers and body in two writes; without this each waits on a delayed ACK.
    _server.set_tcp_nodelay(true);
    _server.set_read_timeout(READ_TIMEOUT_SECONDS, 0);
    _server.set_write_timeout(READ_TIMEOUT_SECONDS, 0);
    // Each open connection holds a worker while it waits for its next request, so workers grow with the
    // connections (see MAX_WORKERS).
    _server.new_task_queue = [] { return new GrowingPool(WORKERS, MAX_WORKERS, IDLE_WORKER_SECONDS); };
    // The library's own options for the listening socket, and a note of it for the longer queue.
    _server.set_socket_options([this](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        _listenSocket = sock;
    });
    _server.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Serve(request, response);
    });
}

int GameServer::Bind(const std::string& host, int port) {
    const int bound = port == 0 ? _server.bind_to_any_port(host) : (_server.bind_to_port(host, port) ? port : -1);
    // Listening again on the bound socket only lengthens its queue.
    if (bound > 0 && _listenSocket >= 0) ::listen(_listenSocket, LISTEN_BACKLOG);
    return bound;
}

bool GameServer::Listen() {
    const bool ran = _server.listen_after_bind();
    _listenEnded = true;
    return ran;
}

void GameServer::Stop() {
    // stop() before the accept loop has started would be forgotten and Listen would never return.
    while (!_server.is_running() && !_listenEnded) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    _server.stop();
}

void GameServer::Serve(const httplib::Request& request, httplib::Response& response) {
    const auto start = std::chrono::steady_clock::now();
    const RequestDispatcher::Outcome outcome =
        _dispatcher.Handle(RqCodec::DecryptRequest(request.body, _encryptKey));
    response.set_content(RqCodec::EncryptAnswer(engine::DumpJson(outcome.answer), _decryptKey),
                         "application/json");
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
            .count();
    if (_log) _log(request.remote_addr + " " + outcome.summary + " (" + std::to_string(micros) + " us)");
}
