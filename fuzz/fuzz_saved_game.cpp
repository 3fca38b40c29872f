// A stored game and profile of any text, brought back by the game scene as at start-up (the board,
// the pieces, the score), then played on: up to three drops onto squares where the offered pieces
// fit, each settled, and a pause that saves. A hostile save file must never crash the game; a score
// near the top of its range must not overflow when a drop adds to it.
//
// Input: the saved game's text, a newline, the profile's text (records are compact JSON, so a raw
// newline never occurs inside one). A part that is empty leaves that record out of the save file.

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "app/game_harness.h"
#include "app/game_scene.h"
#include "engine/app/application.h"
#include "engine/app/harness.h"
#include "engine/core/game_object.h"
#include "engine/core/json.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/storage/save_store.h"
#include "framework/harness_state.h"
#include "framework/singleton_registry.h"
#include "fuzz/fuzz_game.h"
#include "game/game_manager.h"
#include "puzzle/game_save_data_manager.h"
#include "player/user_game_data_manager.h"

namespace {

constexpr int SIDE = 9;
constexpr int SETTLE_FRAMES = 40;

// Never shut down (see fuzzsupport::Runtime).
engine::Runtime* runtime = nullptr;
engine::Harness* harness = nullptr;
fuzzsupport::RawRecords records;

// An empty part leaves the record out of the save file.
void PutRaw(const std::string& key, std::string_view text) {
    if (text.empty())
        engine::Application::Store().Delete(key);
    else
        records.Put(key, text);
}

// The first square where an offered piece fits, as a drop command; null when none fits.
engine::Json FittingDrop(const engine::Json& state) {
    const auto board = state.find("board");
    const auto offer = state.find("offer");
    if (board == state.end() || offer == state.end() || !board->is_array() || board->size() != SIDE * SIDE ||
        !offer->is_array())
        return nullptr;
    for (const engine::Json& piece : *offer) {
        const int rows = piece.value("rows", 0), cols = piece.value("cols", 0);
        for (int row = 0; row + rows <= SIDE; ++row)
            for (int col = 0; col + cols <= SIDE; ++col) {
                bool fits = true;
                for (const engine::Json& cell : piece["cells"]) {
                    const int at = (row + cell[0].get<int>()) * SIDE + col + cell[1].get<int>();
                    if (at < 0 || at >= SIDE * SIDE || !(*board)[static_cast<size_t>(at)].is_null()) fits = false;
                }
                if (fits) return {{"cmd", "drop"}, {"slot", piece["slot"]}, {"row", row}, {"col", col}};
            }
    }
    return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const fuzzsupport::GameScene scene = fuzzsupport::BootGameScene("fuzz-saved-game");
    runtime = scene.runtime;
    harness = scene.harness;
    records.Open();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = fuzzsupport::Text(data, size);
    const size_t newline = input.find('\n');
    PutRaw(GameSaveDataManager::Key(), input.substr(0, newline));
    PutRaw(UserGameDataManager::Key(), newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1));

    // The records' managers outlive scenes: they go first, so that the new scene reads the records afresh.
    if (GameSaveDataManager* save = GameSaveDataManager::inst.Get()) engine::Destroy(save->GetGameObject());
    if (UserGameDataManager* profile = UserGameDataManager::inst.Get()) engine::Destroy(profile->GetGameObject());
    engine::Random::InitState(1);
    runtime->GetEngine().scenes.LoadScene(game_app::GAME_SCENE);
    harness->StepFrames(2);

    for (int drop = 0; drop < 3; ++drop) {
        const engine::Json command = FittingDrop(harness->Execute({{"cmd", "state"}}));
        if (command.is_null()) break;
        harness->Execute(command);
        harness->StepFrames(SETTLE_FRAMES);
    }
    harness->Execute({{"cmd", "pause"}});
    harness->Execute({{"cmd", "resume"}});
    (void)engine::DumpJson(harness->Execute({{"cmd", "state"}}));
    return 0;
}
