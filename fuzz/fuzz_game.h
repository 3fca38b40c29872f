#pragma once
// What the targets that run the game share: the game scene booted headless with the harness (as
// main does it, without the start-up hooks, which would reach out of the machine), and a second
// handle on its save file that puts records in as raw text, past the store's own JSON writer.

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>

#include "app/ad_harness.h"
#include "app/game_harness.h"
#include "app/game_scene.h"
#include "engine/app/application.h"
#include "desktop/desktop_plugin.h"
#include "engine/app/harness.h"
#include "engine/app/platform_plugin.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/storage/save_store.h"
#include "framework/harness_state.h"
#include "framework/singleton_registry.h"
#include "fuzz/fuzz_support.h"

namespace fuzzsupport {

// Never shut down (see Runtime in fuzz_support.h).
struct GameScene {
    engine::Runtime* runtime = nullptr;
    engine::Harness* harness = nullptr;
};

inline GameScene BootGameScene(const std::string& tag) {
    QuietLog();
    VexFramework::SingletonRegistry::ResetAll();
    engine::Resources::Init("");
    engine::AppOptions options;
    options.headless = true;
    options.fixedDt = 1.0 / 60;
    options.seed = 1;
    options.dataDir = Folder(tag).PathOf("data");
    options.script = "-";
    GameScene scene;
    scene.runtime = new engine::Runtime(options);
    if (!scene.runtime->Boot()) Fail("the headless engine did not boot");
    engine::Log::CloseFile();
    VexFramework::RegisterHarnessState();
    game_app::RegisterGameHarness();
    game_app::RegisterAdHarness();
    game_app::RegisterGameScene();
    engine::PlatformPlugin::Install(std::make_unique<DesktopPlugin>());
    scene.runtime->LoadFirstScene();
    scene.harness = new engine::Harness(*scene.runtime);
    scene.harness->StepFrames(2);
    return scene;
}

class RawRecords {
public:
    // Opens the running store's file a second time.
    void Open() {
        if (sqlite3_open(engine::Application::Store().Path().c_str(), &_db) != SQLITE_OK ||
            sqlite3_prepare_v2(_db,
                               "INSERT INTO records(key, value, updated) VALUES(?1, ?2, 0)"
                               " ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                               -1, &_put, nullptr) != SQLITE_OK)
            Fail("the save file cannot be opened a second time");
        sqlite3_busy_timeout(_db, 2000);
    }
    // The text goes in as it is, valid JSON or not.
    void Put(const std::string& key, std::string_view text) {
        sqlite3_reset(_put);
        sqlite3_bind_text(_put, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(_put, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(_put) != SQLITE_DONE) Fail("the raw record could not be written");
    }

private:
    sqlite3* _db = nullptr;
    sqlite3_stmt* _put = nullptr;
};

}  // namespace fuzzsupport
