// The board's hot paths: the fit test of the three offered pieces (run after every deal, every
// drop and every block a clear removes) and one drop that clears four lines, to the end of its
// sweep. Heap allocations are counted per iteration: the fit test must make none.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "puzzle/block.h"
#include "puzzle/block_group.h"
#include "puzzle/block_group_data_service.h"
#include "puzzle/board_model.h"
#include "puzzle/game_field.h"
#include "puzzle/square.h"
#include "engine/app/application.h"
#include "engine/storage/save_store.h"
#include "framework/record_archive.h"
#include "puzzle/game_save_data_manager.h"
#include "tests/support/board_world.h"
#include "tests/support/temp_folder.h"
#include "bench/counting_allocator.h"

namespace {

// A private data folder, made before the world that keeps its files there and removed after it, so two
// runs at once never share one.
struct BenchFolder {
    testsupport::TempFolder folder{"bench-puzzle"};
};

// The board world of the tests, with its blocks laid out from a picture of text ('#' a block).
class Board : private BenchFolder, public testsupport::BoardWorld {
public:
    Board() : BoardWorld(folder.PathOf("data")) { engine::Log::SetStderr(false); }
    void Fill(const std::vector<std::string>& rows) {
        for (int id = 0; id < 81; ++id) {
            Square* square = field->SquareAt(id);
            const bool want = rows[static_cast<size_t>(BoardModel::RowOf(id))][static_cast<size_t>(BoardModel::ColumnOf(id))] == '#';
            if (want && !square->GetBlock()) square->SpwanBlock(BlockType::Normal, BlockColorType::blue);
            if (!want && square->GetBlock()) square->GetBlock()->Crush();
        }
    }
};

const std::vector<std::string> EMPTY(9, ".........");
const std::vector<std::string> HALF = {"#.#.#.#.#", ".#.#.#.#.", "#########", ".........", "##..##..#",
                                       "..##..##.", "#########", "#...#...#", "#.#.#.#.#"};
const std::vector<std::string> NEARLY_FULL = {"#########", "##.######", "#########", "####.####", "#########",
                                              "#########", "######.##", "#########", "#########"};

void FitTest(benchmark::State& state, const std::vector<std::string>& rows) {
    Board board;
    board.Fill(rows);
    board.field->SpawnGroupForce(0, 35, BlockColorType::blue);  // a big L
    board.field->SpawnGroupForce(1, 14, BlockColorType::green);
    board.field->SpawnGroupForce(2, 4, BlockColorType::pink);  // the 2 × 2 square
    board.Frames(2);
    board.field->UpdateGroupStatus(false);  // warm
    const long before = bench::allocations;
    for (auto _ : state) board.field->UpdateGroupStatus(false);
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(bench::allocations - before), benchmark::Counter::kAvgIterations);
}

// The reference: the same fit test written as plainly as a bitboard allows, on the same boards and
// shapes – every anchor of each of the three shapes, OnlyOne/Enable/Disable, a random target among
// several and the target's squares – with none of the board's objects around it.
class ReferenceFit {
public:
    __extension__ typedef unsigned __int128 Bits;
    struct Piece {
        Bits shape = 0;
        int rows = 0, cols = 0;
        int cells[25]{};
        int cellCount = 0;
        int status = 0;  // 0 disable, 1 only one, 2 enable
        int targets[25]{};
    };

    ReferenceFit(const std::vector<std::string>& rows, const std::vector<const BlockGroupData*>& shapes) {
        for (int id = 0; id < 81; ++id)
            if (rows[static_cast<size_t>(id / 9)][static_cast<size_t>(id % 9)] == '#') taken |= Bits(1) << id;
        for (const BlockGroupData* data : shapes) {
            Piece& p = pieces[count++];
            p.rows = data->row;
            p.cols = data->column;
            for (int i = 0; i < data->row; ++i)
                for (int j = 0; j < data->column; ++j)
                    if (data->IsBlock(i, j)) {
                        p.shape |= Bits(1) << (i * 9 + j);
                        p.cells[p.cellCount++] = i * 9 + j;
                    }
        }
    }

    void Run() {
        for (int k = 0; k < count; ++k) {
            Piece& p = pieces[k];
            uint8_t anchors[81];
            int n = 0;
            for (int r = 0; r + p.rows <= 9; ++r)
                for (int c = 0; c + p.cols <= 9; ++c)
                    if (((p.shape << (r * 9 + c)) & taken) == 0) anchors[n++] = static_cast<uint8_t>(r * 9 + c);
            p.status = n == 0 ? 0 : n == 1 ? 1 : 2;
            if (n == 0) continue;
            const int anchor = anchors[n == 1 ? 0 : engine::Random::Range(0, n)];
            for (int i = 0; i < p.cellCount; ++i) p.targets[i] = anchor + p.cells[i];
        }
    }

    Bits taken = 0;
    Piece pieces[3];
    int count = 0;
};

void ReferenceFitTest(benchmark::State& state, const std::vector<std::string>& rows) {
    Board board;  // the catalogue and the random generator of the game
    const BlockGroupDataService* catalogue = BlockGroupDataService::Instance();
    ReferenceFit fit(rows, {catalogue->GetGroupData(35), catalogue->GetGroupData(14), catalogue->GetGroupData(4)});
    const long before = bench::allocations;
    for (auto _ : state) {
        fit.Run();
        benchmark::DoNotOptimize(fit.pieces);
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(bench::allocations - before), benchmark::Counter::kAvgIterations);
}

void BM_ReferenceFitEmpty(benchmark::State& state) { ReferenceFitTest(state, EMPTY); }
void BM_ReferenceFitHalfFull(benchmark::State& state) { ReferenceFitTest(state, HALF); }
void BM_ReferenceFitNearlyFull(benchmark::State& state) { ReferenceFitTest(state, NEARLY_FULL); }
BENCHMARK(BM_ReferenceFitEmpty);
BENCHMARK(BM_ReferenceFitHalfFull);
BENCHMARK(BM_ReferenceFitNearlyFull);

void BM_UpdateGroupStatusEmpty(benchmark::State& state) { FitTest(state, EMPTY); }
void BM_UpdateGroupStatusHalfFull(benchmark::State& state) { FitTest(state, HALF); }
void BM_UpdateGroupStatusNearlyFull(benchmark::State& state) { FitTest(state, NEARLY_FULL); }
BENCHMARK(BM_UpdateGroupStatusEmpty);
BENCHMARK(BM_UpdateGroupStatusHalfFull);
BENCHMARK(BM_UpdateGroupStatusNearlyFull);

// One frame's drag step of a big L over a half-full board, the target changing every step (drop
// markers, colours restored, the clear preview) — the board's work while a finger moves.
void BM_DragStepNewTarget(benchmark::State& state) {
    Board board;
    board.Fill(HALF);
    board.field->SpawnGroupForce(0, 35, BlockColorType::blue);
    BlockGroup* piece = board.field->_cubeGroups[0].Get();
    board.Frames(1);
    piece->Larger();
    const engine::Vec3 a = board.field->SquareAt(3, 3)->GetTransform()->Position();
    const engine::Vec3 b = board.field->SquareAt(3, 4)->GetTransform()->Position();
    bool flip = false;
    board.field->OnGroupDrag(piece);  // warm
    const long before = bench::allocations;
    for (auto _ : state) {
        piece->GetTransform()->SetPosition(flip ? a : b);
        flip = !flip;
        board.field->OnGroupDrag(piece);
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(bench::allocations - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DragStepNewTarget);

// A vertical four dropped into column 0 completes rows 0 to 3; the sweep and the check half a
// second later run at the fixed step (31 frames). The board is laid out again between drops.
void BM_DropFourLinesToTheEndOfTheSweep(benchmark::State& state) {
    Board board;
    const BlockGroupData* bar = nullptr;
    for (const auto& g : BlockGroupDataService::Instance()->groups)
        if (g.row == 4 && g.column == 1) bar = &g;
    if (!bar) {
        state.SkipWithError("no vertical four in the catalogue");
        return;
    }
    const std::vector<std::string> rows = {".########", ".########", ".########", ".########", ".........",
                                           ".........", ".........", ".........", "........."};
    for (auto _ : state) {
        state.PauseTiming();
        board.Fill(rows);
        board.field->PadOfferList();
        board.field->SpawnGroupForce(0, bar->id, BlockColorType::orange);
        BlockGroup* piece = board.field->_cubeGroups[0].Get();
        board.Frames(1);
        for (const auto& ref : piece->cubes) ref->ParentSquare = board.field->SquareAt(ref->Delta.row, 0);
        state.ResumeTiming();
        board.field->OnGroupPut(piece);
        board.Frames(31);
    }
}
BENCHMARK(BM_DropFourLinesToTheEndOfTheSweep)->Unit(benchmark::kMicrosecond);

// The saved game of a full board with three pieces on offer: copied from the board and written in
// one transaction, then read back (record) and laid out again (board and pieces).
void FullBoardSaved(Board& board) {
    board.Fill(std::vector<std::string>(9, "#########"));
    board.field->SpawnGroupForce(0, 35, BlockColorType::blue);
    board.field->SpawnGroupForce(1, 14, BlockColorType::green);
    board.field->SpawnGroupForce(2, 4, BlockColorType::pink);
    board.Frames(1);
}

void BM_SaveFullBoard(benchmark::State& state) {
    Board board;
    FullBoardSaved(board);
    GameSaveDataManager* manager = GameSaveDataManager::Instance();
    for (auto _ : state) manager->Save();
    state.counters["squares"] = static_cast<double>(manager->data.squareData.size());
}
BENCHMARK(BM_SaveFullBoard)->Unit(benchmark::kMicrosecond);

void BM_ReadSavedRecord(benchmark::State& state) {
    Board board;
    FullBoardSaved(board);
    GameSaveDataManager::Instance()->Save();
    engine::SaveStore& store = engine::Application::Store();
    for (auto _ : state) {
        GameSaveData record;
        const auto raw = store.LoadRaw("GameSaveData");
        const engine::Json json = engine::ParseJson(raw.value_or("{}")).value_or(engine::Json::object());
        VexFramework::RecordArchive reader(json, "GameSaveData");  // reads from json, which must outlive it
        record.Visit(reader);
        benchmark::DoNotOptimize(record.squareData.size());
    }
}
BENCHMARK(BM_ReadSavedRecord)->Unit(benchmark::kMicrosecond);

void BM_LayOutSavedBoard(benchmark::State& state) {
    Board board;
    FullBoardSaved(board);
    GameSaveDataManager::Instance()->Save();
    for (auto _ : state) {
        state.PauseTiming();
        board.field->ResetGameField();
        board.Frames(1);
        state.ResumeTiming();
        board.field->LoadGameData();
    }
}
BENCHMARK(BM_LayOutSavedBoard)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
