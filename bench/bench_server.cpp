// Requests per second the reference game server answers on loopback, framed as the game frames
// them (scrambled bodies, answers decoded), through the engine's HTTP client with 1 or 16
// requests in flight. Start: build/bin/bench_server.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/server_keys.h"
#include "engine/core/json.h"
#include "engine/net/http_client.h"
#include "services/rq_codec.h"
#include "tests/support/temp_folder.h"

namespace {

void Requests(benchmark::State& state, const char* request) {
    // A folder of this run's own, so two runs never share a database.
    const testsupport::TempFolder folder("bench-server");
    if (!folder.Made()) return state.SkipWithError("no temporary folder");
    const std::string db = folder.PathOf("accounts.db");
    int out[2];
    if (pipe(out) != 0) return state.SkipWithError("no pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(open("/dev/null", O_WRONLY), 2);
        execl(GAME_SERVER, GAME_SERVER, "--port", "0", "--db", db.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    FILE* lines = fdopen(out[0], "r");
    char line[128] = {};
    std::string url;
    if (lines && std::fgets(line, sizeof line, lines)) {
        std::string text(line);
        text.erase(text.find_last_not_of("\r\n") + 1);
        if (text.rfind("listening on ", 0) == 0) url = "http://" + text.substr(13) + "/";
    }
    if (url.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return state.SkipWithError("the reference server did not start");
    }
    const bench::ServerKeys keys = bench::ReadServerKeys();
    const std::vector<uint8_t> bytes = RqCodec::Encrypt(request, keys.encrypt);
    const std::string body(bytes.begin(), bytes.end());
    engine::HttpClient client;
    const int IN_FLIGHT = static_cast<int>(state.range(0));
    int64_t answered = 0;
    for (auto _ : state) {
        std::vector<engine::HttpTask> tasks;
        for (int i = 0; i < IN_FLIGHT; ++i)
            tasks.push_back(client.Post(url, body, {{"Content-Type", "application/octet-stream"}}, 10));
        for (bool done = false; !done;) {
            client.Pump();
            done = true;
            for (const auto& task : tasks) done = done && task.IsDone();
        }
        for (const auto& task : tasks)
            if (task.Response().ok && RqCodec::Decrypt(task.Response().body, keys.decrypt)) ++answered;
    }
    state.SetItemsProcessed(answered);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    if (lines) std::fclose(lines);
}
// A new account per login: one SQLite transaction each.
void BM_ReferenceServerLogins(benchmark::State& state) {
    Requests(state, R"({"action":"login","playerid":0,"version":105,"channel":"default"})");
}
// No storage: the transport and the scrambling alone.
void BM_ReferenceServerCustomData(benchmark::State& state) {
    Requests(state, R"({"action":"getLate","packagename":"com.vex.blockpuzzle","channel":"default","version":105})");
}
BENCHMARK(BM_ReferenceServerLogins)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReferenceServerCustomData)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
