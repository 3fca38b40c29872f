// The source folders keep one order, lowest first, and a file may include only its own folder and
// the folders below it: engine (core, then its services, then animation, interface and app), the
// framework, then the game folders common → player → services → desktop → puzzle → game → rewards →
// app.
// The CMake targets link the same way. Tools stand beside the game: the reference server takes the
// engine, the server codec and the data lists of assets/, nothing else; the balancing simulator
// takes the game's folders up to rewards, never the app.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder's place in the order; folders of one level must not include each other.
const std::vector<std::pair<std::string, int>> LEVELS = {
    {"engine/core", 0},     {"engine/storage", 1}, {"engine/net", 1},       {"engine/tween", 1},
    {"engine/input", 1},    {"engine/physics", 1}, {"engine/render", 1},    {"engine/audio", 1},
    {"engine/animation", 2}, {"engine/ui", 3},     {"engine/app", 4},       {"framework", 10},
    {"common", 11},         {"player", 12},        {"services", 13},        {"desktop", 14},
    {"puzzle", 15},         {"game", 16},          {"rewards", 17},         {"app", 18},
};

// The CMake targets of each folder.
const std::map<std::string, std::string> TARGET_FOLDERS = {
    {"engine_core", "engine/core"},     {"engine_storage", "engine/storage"}, {"engine_net", "engine/net"},
    {"engine_tween", "engine/tween"},   {"engine_input", "engine/input"},     {"engine_physics", "engine/physics"},
    {"engine_render", "engine/render"}, {"engine_audio", "engine/audio"},     {"engine_animation", "engine/animation"},
    {"engine_ui", "engine/ui"},         {"engine_app", "engine/app"},         {"framework", "framework"},
    {"game_common", "common"},          {"player", "player"},                 {"rq_codec", "services"},
    {"services", "services"},           {"puzzle", "puzzle"},                 {"game", "game"},
    {"desktop", "desktop"},             {"rewards", "rewards"},               {"game_app", "app"},
    {"engine_android", "engine/app"},   {"engine_android_entry", "engine/app"},
    {"balance_sim_lib", "tools/balance_sim"}, {"balance_sim", "tools/balance_sim"},
};

// The layered folder a path (relative to the source tree) belongs to, with its level.
std::optional<std::pair<std::string, int>> FolderOf(const std::string& path) {
    std::optional<std::pair<std::string, int>> best;
    for (const auto& [folder, level] : LEVELS)
        if (path.rfind(folder + "/", 0) == 0 && (!best || folder.size() > best->first.size())) best = {folder, level};
    return best;
}

// What is wrong with `file` (in the source tree) including `included`; empty when nothing is.
std::string Violation(const std::string& file, const std::string& included) {
    if (included.rfind("assets/", 0) == 0) return {};  // data lists (the sound keys) sit under every layer
    // The balancing simulator plays the game's own rules, so it stands on the game's folders like the
    // app does, below the app itself.
    if (file.rfind("tools/balance_sim/", 0) == 0) {
        if (included.rfind("tools/balance_sim/", 0) == 0) return {};
        const auto to = FolderOf(included);
        if (to && to->second < 18) return {};
        return file + " includes " + included + ": the balancing simulator takes the game's folders below the app";
    }
    if (file.rfind("tools/", 0) == 0) {
        if (included.rfind("engine/", 0) == 0 || included.rfind("tools/", 0) == 0 || included == "services/rq_codec.h")
            return {};
        return file + " includes " + included + ": tools take only the engine and the server codec";
    }
    const auto from = FolderOf(file);
    const auto to = FolderOf(included);
    if (!from) return {};
    if (!to) return file + " includes " + included + ", which belongs to no layer";
    if (from->first == to->first || to->second < from->second) return {};
    return file + " includes " + included + ": " + to->first + " is not below " + from->first;
}

std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LayeringTest, TheRuleRefusesIncludesUpwardsAndSideways) {
    const struct {
        const char* file;
        const char* included;
        bool allowed;
    } cases[] = {
        {"puzzle/game_field.cpp", "puzzle/square.h", true},
        {"puzzle/game_field.cpp", "services/sound_manager.h", true},
        {"puzzle/game_field.cpp", "game/game_manager.h", false},
        {"player/user_game_data_manager.cpp", "services/time_manager.h", false},
        {"engine/net/http_client.cpp", "engine/core/log.h", true},
        {"engine/net/http_client.cpp", "engine/storage/save_store.h", false},  // siblings
        {"framework/dialog_manager.cpp", "game/game_manager.h", false},
        {"tools/game_server/main.cpp", "services/rq_codec.h", true},
        {"tools/game_server/main.cpp", "services/rq_server_manager.h", false},
        {"tools/game_server/main.cpp", "puzzle/board_model.h", false},
        {"tools/balance_sim/sim_game.cpp", "puzzle/deal_rules.h", true},
        {"tools/balance_sim/sim_game.cpp", "rewards/revival_border_ui.h", true},
        {"tools/balance_sim/main.cpp", "app/game_harness.h", false},
        {"tools/balance_sim/main.cpp", "tools/game_server/server_options.h", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " -> " + c.included);
        EXPECT_EQ(Violation(c.file, c.included).empty(), c.allowed);
    }
}

TEST(LayeringTest, EveryIncludeOfTheSourceTreePointsDownwards) {
    const fs::path root = BLOCKPUZZLE_SOURCE_DIR;
    const std::regex include(R"re(#\s*include\s*"([a-z_]+/[^"]+)")re");
    int files = 0;
    for (const char* top : {"engine", "framework", "common", "player", "services", "desktop", "puzzle", "game", "rewards",
                            "app", "tools"}) {
        ASSERT_TRUE(fs::is_directory(root / top)) << top;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            ++files;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            const std::string text = Read(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), include), end; it != end; ++it) {
                const std::string problem = Violation(file, (*it)[1]);
                EXPECT_TRUE(problem.empty()) << problem;
            }
        }
    }
    EXPECT_GT(files, 100) << "the source tree was not found";
}

TEST(LayeringTest, EveryTargetLinksOnlyTargetsBelowIt) {
    const fs::path root = BLOCKPUZZLE_SOURCE_DIR;
    const std::regex link(R"re(target_link_libraries\(\s*([A-Za-z_0-9]+)([^)]*)\))re");
    const std::regex word(R"re([A-Za-z_0-9:]+)re");
    int targets = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().filename() != "CMakeLists.txt") continue;
        const std::string folder = fs::relative(entry.path().parent_path(), root).generic_string();
        if (folder.rfind("build", 0) == 0 || folder.rfind("tests", 0) == 0 || folder.rfind("bench", 0) == 0) continue;
        const std::string text = Read(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
            const auto self = TARGET_FOLDERS.find((*it)[1]);
            if (self == TARGET_FOLDERS.end()) continue;
            ++targets;
            const std::string linked = (*it)[2];
            for (std::sregex_iterator w(linked.begin(), linked.end(), word); w != end; ++w) {
                const auto other = TARGET_FOLDERS.find((*w)[0]);
                if (other == TARGET_FOLDERS.end() || other->first == self->first) continue;
                const std::string problem = Violation(self->second + "/CMakeLists.txt", other->second + "/x.h");
                EXPECT_TRUE(problem.empty()) << self->first << " links " << other->first << " (" << problem << ")";
            }
        }
    }
    EXPECT_GE(targets, 15);
}

}  // namespace
