// The game binary: parse the command line, boot the platform, register the scenes, run.

#include <iostream>
#include <string>
#include <vector>

#include "app/game_harness.h"
#include "app/game_scene.h"
#include "engine/app/application.h"
#include "engine/core/json.h"
#include "engine/core/resources.h"
#include "framework/harness_state.h"
#include "game/game_manager.h"
#include "services/rq_server_helper.h"
#include "services/time_manager.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    engine::ParsedOptions parsed = engine::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << engine::DumpJson(engine::Json{{"ok", false}, {"error", parsed.error}}) << "\n"
                  << engine::UsageText();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << engine::UsageText();
        return 0;
    }
    engine::Resources::Init(argc > 0 ? argv[0] : "");
    engine::Runtime runtime(parsed.options);
    if (!runtime.Boot()) return 1;
    VexFramework::RegisterHarnessState();
    game_app::RegisterGameHarness();
    game_app::RegisterGameScene();
    // The entry mode of the game scene comes from the command line until the login scene sets it.
    GameManager::curStageId = parsed.options.entry;
    engine::Application::AddStartupHook(engine::StartupStage::BeforeFirstScene, [] { VexFramework::TimeManager::Initialize(); });
    engine::Application::AddStartupHook(engine::StartupStage::AfterFirstScene, [] { RqServerHelper::Login(); });
    runtime.LoadFirstScene();
    return runtime.Run();
}
