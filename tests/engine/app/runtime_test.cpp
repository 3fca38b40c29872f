/*
 * Boots a headless runtime and checks the order of its start-up hooks and notices, then which data
 * and cache folders are picked. Events from hooks, scene and component go into one journal, whose
 * order is the result of the first test. The folder tests change environment variables, which
 * belong to the whole process, so they save the old values first and put them back at the end.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/transform.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {

std::vector<std::string> journal;

class Listener : public Component {
public:
    ENGINE_COMPONENT(Listener)
    void OnApplicationPause(bool paused) override { journal.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { journal.push_back("quit"); }
};

// Start-up hooks around the first scene, notices to components, and one quit notice however it ends.
TEST(RuntimeTest, StartUpOrderAndApplicationNotices) {
    journal.clear();
    namespace fs = std::filesystem;
    testsupport::TempFolder folder("runtime");
    const fs::path dir = folder.Path();
    AppOptions options;
    options.headless = true;
    options.fixedDt = 1.0 / 60;
    options.dataDir = dir.string();
    options.identity.name = "puzzler";
    {
        // The inner block destroys the runtime before the journal is compared, so a second quit
        // notice sent at shutdown would show up there.
        Runtime runtime(options);
        ASSERT_TRUE(runtime.Boot());
        EXPECT_EQ(Application::DataPath(), fs::absolute(dir).string());
        EXPECT_FALSE(Application::IsMobilePlatform());
        // Only registers the builder. It runs inside LoadFirstScene, so "before" comes ahead of
        // "scene built" though its hook is added later.
        runtime.GetEngine().scenes.AddScene("First", [] {
            journal.push_back("scene built");
            GameObject::Create("listener")->AddComponent<Listener>();
        });
        Application::AddStartupHook(StartupStage::BeforeFirstScene, [] { journal.push_back("before"); });
        Application::AddStartupHook(StartupStage::AfterFirstScene, [] { journal.push_back("after"); });
        runtime.LoadFirstScene();
        runtime.DeliverPause(true);
        runtime.DeliverPause(true);  // already paused: no second notice
        runtime.DeliverPause(false);
        Application::Quit();
        EXPECT_TRUE(Application::IsQuitting());
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"before", "scene built", "after", "pause", "resume", "quit"}))
        << "the quit notice comes once, though the runtime also shuts down";
    EXPECT_TRUE(fs::exists(dir / "save.db"));
    EXPECT_TRUE(fs::exists(dir / "puzzler.log")) << "the log is named after the app";
}

// Without --data-dir the app's name picks the folder: $XDG_DATA_HOME/<name>, else under $HOME.
TEST(RuntimeTest, TheDataFolderIsNamedAfterTheApp) {
    namespace fs = std::filesystem;
    testsupport::TempFolder folder("runtime-home");
    // Copied into a string, since a later setenv may invalidate what getenv returned.
    const std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    const char* savedXdg = getenv("XDG_DATA_HOME");
    // Past this point savedXdg only tells whether the variable was set; the text to restore is
    // this copy.
    const std::string xdgValue = savedXdg ? savedXdg : "";
    struct Case {
        std::string xdg;  // empty: unset
        fs::path expected;
    };
    const Case cases[] = {{folder.PathOf("xdg"), folder.Path() / "xdg" / "puzzler"},
                          {"", folder.Path() / ".local" / "share" / "puzzler"}};
    // HOME points into the temporary folder for both cases, so the fallback path is created there
    // and not in the real home.
    setenv("HOME", folder.Path().c_str(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg.empty() ? "no XDG_DATA_HOME" : c.xdg);
        c.xdg.empty() ? unsetenv("XDG_DATA_HOME") : setenv("XDG_DATA_HOME", c.xdg.c_str(), 1);
        AppOptions options;
        options.headless = true;
        options.identity.name = "puzzler";
        Runtime runtime(options);
        ASSERT_TRUE(runtime.Boot());
        EXPECT_EQ(Application::DataPath(), c.expected.string());
        EXPECT_TRUE(fs::exists(c.expected / "puzzler.log"));
    }
    setenv("HOME", savedHome.c_str(), 1);
    savedXdg ? setenv("XDG_DATA_HOME", xdgValue.c_str(), 1) : unsetenv("XDG_DATA_HOME");
}

// The raster cache's folder: <NAME>_CACHE_DIR first (tests and tools), then the XDG cache, then ~/.cache.
TEST(RuntimeTest, TheCacheFolderIsTheAppsOwnOrTheUsersCache) {
    const char* names[] = {"PUZZLER_CACHE_DIR", "XDG_CACHE_HOME", "HOME"};
    // nullopt keeps an unset variable apart from an empty one, so each is restored as it was.
    std::vector<std::optional<std::string>> saved;
    for (const char* name : names) saved.push_back(getenv(name) ? std::optional<std::string>(getenv(name)) : std::nullopt);
    struct Case {
        const char* own;
        const char* xdg;
        const char* home;  // nullptr: unset (so is an empty value)
        std::string expected;
    };
    // The app's own variable is taken as it stands, while the other two get the app's name added:
    // the second row skips the empty value and gives /tmp/xdg/puzzler. With nothing usable the
    // answer is an empty string.
    const Case cases[] = {
        {"/tmp/own", "/tmp/xdg", "/home/p", "/tmp/own"},
        {"", "/tmp/xdg", "/home/p", "/tmp/xdg/puzzler"},
        {nullptr, nullptr, "/home/p", "/home/p/.cache/puzzler"},
        {nullptr, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const char* values[] = {c.own, c.xdg, c.home};
        // All three are set or unset for each row, so nothing carries over from the row before.
        // The index ties names, values and saved together.
        for (int i = 0; i < 3; ++i) values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
        EXPECT_EQ(Runtime::CacheFolder("puzzler"), c.expected);
    }
    for (int i = 0; i < 3; ++i) saved[i] ? setenv(names[i], saved[i]->c_str(), 1) : unsetenv(names[i]);
}

}  // namespace
}  // namespace engine
