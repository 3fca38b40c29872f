#include "tools/game_server/game_server.h"

#include <chrono>
#include <thread>

#include "services/rq_codec.h"

GameServer::GameServer(const RequestDispatcher& dispatcher, int32_t encryptKey, int32_t decryptKey,
                       LogLine log)
    : _dispatcher(dispatcher), _encryptKey(encryptKey), _decryptKey(decryptKey), _log(std::move(log)) {
    _server.set_payload_max_length(MAX_BODY);
    // Short keep-alive and read time-outs: an idle connection would otherwise hold a worker, and Stop, for
    // seconds.
    _server.set_keep_alive_timeout(1);
    _server.set_read_timeout(5, 0);
    _server.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Serve(request, response);
    });
}

int GameServer::Bind(const std::string& host, int port) {
    if (port == 0) return _server.bind_to_any_port(host);
    return _server.bind_to_port(host, port) ? port : -1;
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
