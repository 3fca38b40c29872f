// The game's reference server: accounts in SQLite or PostgreSQL, withdrawal tiers from a JSON file, the game's
// own scrambling and keys. Loopback only unless --host says otherwise.

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "tools/game_server/account_store.h"
#include "tools/game_server/database_url.h"
#include "tools/game_server/game_server.h"
#include "tools/game_server/request_dispatcher.h"
#include "tools/game_server/request_log.h"
#include "tools/game_server/server_options.h"
#include "tools/game_server/withdraw_tiers.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = ServerOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "game_server: %s\n%s", error.c_str(), ServerOptions::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(ServerOptions::Usage(), stdout);
        return 0;
    }
    if (!options->ApplyConfig(error)) {
        std::fprintf(stderr, "game_server: %s\n", error.c_str());
        return 2;
    }
    const auto tiers = WithdrawTiers::Load(options->TiersPath(), error);
    if (!tiers) {
        std::fprintf(stderr, "game_server: %s\n", error.c_str());
        return 2;
    }

    // Signals are taken by one thread with sigwait, never by a handler, so stopping the server
    // happens in ordinary code. Blocked before any thread starts, so every thread inherits it.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    AccountStore store;
    if (!store.Open(options->db)) {
        std::fprintf(stderr, "game_server: cannot open the database %s\n",
                     DatabaseUrl::Redacted(options->db).c_str());
        return 1;
    }
    store.SetDailyLimits(options->Limits());
    std::fprintf(stderr, "game_server: a player's balance may grow by %lld fen and count %lld videos a day\n",
                 static_cast<long long>(options->Limits().cash),
                 static_cast<long long>(options->Limits().videos));
    RequestDispatcher dispatcher(store, *tiers, options->custom, [] { return std::time(nullptr); });
    // One line per request, written by the log's own thread; complete once Close returns.
    RequestLog log(stderr, "game_server: ");
    GameServer server(dispatcher, *options->encryptKey, *options->decryptKey,
                      [&log](std::string_view line) { log.Write(line); });
    const int port = server.Bind(options->host, *options->port);
    if (port < 0) {
        std::fprintf(stderr, "game_server: cannot listen on %s:%d\n", options->host.c_str(), *options->port);
        return 1;
    }
    std::printf("listening on %s:%d\n", options->host.c_str(), port);
    std::fflush(stdout);
    std::fprintf(stderr, "game_server: %zu withdrawal tiers from %s, accounts in %s\n", tiers->List().size(),
                 options->TiersPath().c_str(), DatabaseUrl::Redacted(options->db).c_str());

    std::atomic<bool> signalled{false};
    std::thread waiter([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        signalled = true;
        server.Stop();
    });
    const bool ran = server.Listen();
    // Listen can end without a signal (a failed accept loop); wake the waiter so it can be joined.
    if (!signalled) pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    log.Close();
    std::fprintf(stderr, "game_server: stopped\n");
    return ran ? 0 : 1;
}
