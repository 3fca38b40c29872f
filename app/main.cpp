// The game binary: parse the command line, boot the platform, register the scenes, run.

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ad_harness.h"
#include "app/game_harness.h"
#include "app/launch_harness.h"
#include "app/game_scene.h"
#include "app/launch_scenes.h"
#include "app/withdrawal_harness.h"
#include "desktop/desktop_ad_settings.h"
#include "desktop/desktop_plugin.h"
#include "engine/app/application.h"
#include "engine/app/platform_plugin.h"
#include "engine/core/background_library.h"
#include "engine/core/json.h"
#include "engine/core/resources.h"
#include "framework/harness_state.h"
#include "game/ad_helper.h"
#include "game/game_manager.h"
#include "services/ad_manager.h"
#include "services/platform_manager.h"
#include "services/rq_server_helper.h"
#include "services/rq_server_manager.h"
#include "services/time_manager.h"

namespace {

struct GameOptions {
    int entry = 0;       // entry mode of the game scene
    bool entryGiven = false;
    std::string server;  // the game server's endpoint, over the configuration's
    DesktopAdSettings ads;
};

// The engine's command line with the game's own options.
engine::CommandLine GameCommandLine(GameOptions& game) {
    engine::CommandLine commandLine({"blockpuzzle"});
    commandLine.AddOption({"--entry", "N", "entry mode of the game scene (0 direct, 1 start button, -1 scripted)",
                           [&game](const std::string& v) {
                               game.entryGiven = true;
                               const char* end = v.data() + v.size();
                               auto [ptr, ec] = std::from_chars(v.data(), end, game.entry);
                               return ec == std::errc() && ptr == end;
                           },
                           "--entry needs a whole number"});
    commandLine.AddOption({"--server", "URL",
                           "the game server's endpoint (default: the configuration's;\n"
                           "the environment variable BLOCKPUZZLE_SERVER also sets it)",
                           [&game](const std::string& v) {
                               game.server = v;
                               return v.rfind("http://", 0) == 0 || v.rfind("https://", 0) == 0;
                           },
                           "--server needs an http:// or https:// address"});
    commandLine.AddOption({"--video", "MODE",
                           "the desktop's rewarded video: ready (3 s), not-ready, fail, or its length in seconds",
                           [&game](const std::string& v) {
                               std::optional<DesktopAdSettings> ads = DesktopAdSettings::WithVideo(game.ads, v);
                               if (ads) game.ads = *ads;
                               return ads.has_value();
                           },
                           "--video needs ready, not-ready, fail or a number of seconds (0 … 3600)"});
    return commandLine;
}

int RunGame(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    GameOptions game;
    const engine::CommandLine commandLine = GameCommandLine(game);
    engine::ParsedOptions parsed = commandLine.Parse(args);
    if (!parsed.error.empty()) {
        std::cerr << engine::DumpJson(engine::Json{{"ok", false}, {"error", parsed.error}}) << "\n"
                  << commandLine.UsageText();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << commandLine.UsageText();
        return 0;
    }
    // --server wins over the environment; neither leaves the configuration's address.
    if (game.server.empty())
        if (const char* env = std::getenv("BLOCKPUZZLE_SERVER"); env && *env) game.server = env;
    VexFramework::RqServerManager::serverUrl = game.server;
    // An entry mode is the game scene's: given one, the run starts there (unless --scene says otherwise).
    if (game.entryGiven && parsed.options.scene.empty()) parsed.options.scene = game_app::GAME_SCENE;
    engine::Resources::Init(argc > 0 ? argv[0] : "", parsed.options.identity.name);
    engine::Runtime runtime(parsed.options);
    runtime.SetEndsProcess(true);
    if (!runtime.Boot()) return 1;
    VexFramework::RegisterHarnessState();
    game_app::RegisterGameHarness();
    game_app::RegisterAdHarness();
    game_app::RegisterWithdrawalHarness();
    game_app::RegisterLaunchHarness();
    game_app::RegisterScenes();
    // The desktop answers for the device's plug-in, so every advertisement shows where it would.
    engine::PlatformPlugin::Install(std::make_unique<DesktopPlugin>(game.ads));
    // The entry mode of the game scene comes from the command line (0 unless given) until the login
    // scene sets it.
    GameManager::curStageId = game.entry;
    using engine::StartupStage;
    engine::Application::AddStartupHook(StartupStage::BeforeFirstScene, [] {
        VexFramework::PlatformManager::Initialize();
        AdManager::Initialize();
        AdHelper::Initialize();
        VexFramework::TimeManager::Initialize();
    });
    engine::Application::AddStartupHook(StartupStage::AfterFirstScene, [] {
        VexFramework::PlatformManager::HideLoadingView();
        RqServerHelper::Login();
    });
    runtime.LoadFirstScene();
    return runtime.Run();
}

}  // namespace

int main(int argc, char** argv) {
    const int code = RunGame(argc, argv);
    // Quit in the first frames, a library may still be loading; exit() would wait for it first,
    // and everything of ours has been put away already.
    if (engine::BackgroundLibrary::AnyLoading()) engine::BackgroundLibrary::EndProcessNow(code);
    return code;
}
