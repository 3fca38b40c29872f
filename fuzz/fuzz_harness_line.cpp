// One line of the headless harness's script, any text, through its command dispatch with the game
// scene loaded and the game's own commands and state members registered, as `--script` runs it.
// The answer must be a JSON object with "ok".
//
// Lines that would run for minutes of real time or write files where the fuzzer says (wait,
// screenshot), end the run (quit), or ask for more than a few seconds of frames are left out: they
// are correct, only too slow or too harmful for a fuzzer.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/game_harness.h"
#include "app/game_scene.h"
#include "engine/app/application.h"
#include "engine/app/harness.h"
#include "engine/core/json.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "framework/harness_state.h"
#include "framework/singleton_registry.h"
#include "fuzz/fuzz_game.h"
#include "game/game_manager.h"

namespace {

// Never shut down (see fuzzsupport::Runtime).
engine::Runtime* runtime = nullptr;
engine::Harness* harness = nullptr;
bool dirty = true;

bool TooSlowOrHarmful(const std::string& line) {
    const std::optional<engine::Json> request = engine::ParseJson(line);
    if (!request || !request->is_object()) return false;
    const auto cmd = request->find("cmd");
    if (cmd == request->end() || !cmd->is_string()) return false;
    const std::string name = cmd->get<std::string>();
    if (name == "wait" || name == "screenshot" || name == "quit") return true;
    auto over = [&](const char* member, double limit) {
        const auto it = request->find(member);
        return it != request->end() && it->is_number() && !(it->get<double>() <= limit);
    };
    return (name == "frames" && over("n", 120)) || (name == "seconds" && over("s", 2));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const fuzzsupport::GameScene scene = fuzzsupport::BootGameScene("fuzz-harness");
    runtime = scene.runtime;
    harness = scene.harness;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(fuzzsupport::Text(data, size));
    // Harness lines are lines: the script reader splits at newlines before anything sees them.
    if (line.find('\n') != std::string::npos || TooSlowOrHarmful(line)) return 0;
    // Every line meets the same game: a fresh game scene with the same seed. Loading the scene
    // rasterises its art (most of the time of a run), so it is loaded again only after a line that
    // may have changed the game; a refused line changes nothing.
    if (dirty) {
        runtime->GetEngine().scenes.LoadScene(game_app::GAME_SCENE);
        harness->StepFrames(1);
        dirty = false;
    }
    engine::Random::InitState(1);
    const engine::Json answer = harness->ExecuteLine(line);
    if (!answer.is_object() || !answer.contains("ok") || !answer["ok"].is_boolean())
        fuzzsupport::Fail("a harness answer is not an object with \"ok\"");
    (void)engine::DumpJson(answer);
    const auto request = engine::ParseJson(line);
    dirty = answer["ok"].get<bool>() && !(request && request->is_object() && request->value("cmd", engine::Json()) == "state");
    return 0;
}
