// Saving and loading a save-sized record: the game saves after every placed piece, so this is per move.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/json.h"
#include "engine/storage/save_store.h"

namespace {

// About 10 KB, shaped like a game in progress: the board, the tray, stats and a move history.
engine::Json MakeRecord() {
    // Cell values come from a fixed formula, so each run stores the same board: row 2, column 3
    // gives (14 + 9) % 5 = 3, and the values stay within 0 to 4.
    engine::Json board = engine::Json::array();
    for (int row = 0; row < 8; ++row) {
        engine::Json cells = engine::Json::array();
        for (int col = 0; col < 8; ++col) cells.push_back((row * 7 + col * 3) % 5);
        board.push_back(cells);
    }
    engine::Json history = engine::Json::array();
    for (int move = 0; move < 180; ++move)
        history.push_back({{"piece", "L" + std::to_string(move % 9)}, {"row", move % 8}, {"col", (move * 3) % 8},
                           {"cleared", move % 4 == 0 ? 1 : 0}, {"score", move * 37}});
    return {{"version", 3},      {"score", 48210},       {"best", 91500},   {"board", board},
            {"tray", {"L3", "I5", "O2"}}, {"title", "每日挑战 红包"}, {"history", history}};
}

// Owns a fresh temporary folder and deletes it on destruction. Declare it before the store that
// uses it: locals are destroyed in reverse order, so the store goes first and the folder is
// removed after it.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "blockpuzzle-bench-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs a writable string. If it fails, _path
        // stays empty, which makes IsValid() false and leaves the destructor nothing to remove.
        if (mkdtemp(pattern.data())) _path = pattern;
    }
    ~BenchFolder() {
        // The error_code overload reports a failed removal here instead of throwing out of the
        // destructor.
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    std::string SavePath() const { return (_path / "save.db").string(); }
    bool IsValid() const { return !_path.empty(); }

private:
    std::filesystem::path _path;
};

void BM_SaveRecord10KB(benchmark::State& state) {
    BenchFolder folder;
    engine::SaveStore store;
    if (!folder.IsValid() || !store.Open(folder.SavePath())) {
        state.SkipWithError("cannot open a save file");
        return;
    }
    const engine::Json record = MakeRecord();
    // Measured once before the timed loop, so the extra dump costs the benchmark nothing.
    const auto bytes = static_cast<std::int64_t>(engine::DumpJson(record).size());
    for (auto _ : state) {
        if (!store.Save("progress", record)) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["record_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveRecord10KB);

void BM_LoadRecord10KB(benchmark::State& state) {
    BenchFolder folder;
    engine::SaveStore store;
    // The order matters: || stops at the first failure, so nothing is opened without a folder and
    // nothing saved without an open store.
    if (!folder.IsValid() || !store.Open(folder.SavePath()) || !store.Save("progress", MakeRecord())) {
        state.SkipWithError("cannot prepare a save file");
        return;
    }
    const auto bytes = static_cast<std::int64_t>(store.LoadRaw("progress").value_or("").size());
    for (auto _ : state) {
        std::optional<engine::Json> loaded = store.Load("progress");
        if (!loaded) {
            state.SkipWithError("load failed");
            break;
        }
        // Keeps the compiler from dropping a result that nothing else reads.
        benchmark::DoNotOptimize(loaded);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_LoadRecord10KB);

// The same read without parsing, to tell SQLite's share of a load from the JSON parser's.
void BM_LoadRawRecord10KB(benchmark::State& state) {
    BenchFolder folder;
    engine::SaveStore store;
    if (!folder.IsValid() || !store.Open(folder.SavePath()) || !store.Save("progress", MakeRecord())) {
        state.SkipWithError("cannot prepare a save file");
        return;
    }
    for (auto _ : state) {
        std::optional<std::string> text = store.LoadRaw("progress");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_LoadRawRecord10KB);

}  // namespace

namespace {

// A drop's saves: the profile (about 530 bytes) and the saved game (about 230 bytes), both changed, in
// one batch, as the board commits them after every placed piece.
void BM_DropBatch(benchmark::State& state) {
    BenchFolder folder;
    engine::SaveStore store;
    if (!folder.IsValid() || !store.Open(folder.SavePath())) {
        state.SkipWithError("cannot open a save file");
        return;
    }
    // These fill the records to size. At drop 1000 the profile text is 21 + 4 + 500 = 525 bytes
    // and the game text 16 + 4 + 200 = 220.
    const std::string profileTail(500, 'p');
    const std::string gameTail(200, 'g');
    int64_t drop = 0;
    for (auto _ : state) {
        // The counter goes into both texts, so no iteration saves the same content as the one
        // before.
        ++drop;
        // Lives for one pass of the loop body, so its end falls inside the timed region along with
        // both saves.
        engine::SaveStore::Batch batch(store);
        const std::string n = std::to_string(drop);
        if (!store.SaveText("UserGameData", "{\"bestScore\":" + n + ",\"x\":\"" + profileTail + "\"}") ||
            !store.SaveText("GameSaveData", "{\"step\":" + n + ",\"x\":\"" + gameTail + "\"}")) {
            state.SkipWithError("save failed");
            break;
        }
    }
}
BENCHMARK(BM_DropBatch);

}  // namespace
