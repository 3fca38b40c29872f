/*
 * Finds the two asset folders, then turns relative names into paths, text and parsed
 * configuration. Init fills both folder strings, and the getters run it themselves if the assets
 * folder is still empty. LoadConfig goes through ReadText, which goes through PathOf, so
 * configuration files also fall back to the generated folder.
 */
#include "engine/core/resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/json.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

std::string& AssetsDirStorage() {
    static std::string dir;
    return dir;
}

std::string& GeneratedDirStorage() {
    static std::string dir;
    return dir;
}

// A "config" subfolder marks a real assets folder; a file system error counts as no.
bool LooksLikeAssets(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p / "config", ec);
}
}  // namespace

void Resources::Init(std::string_view executablePath, std::string_view appName) {
    const char* generated = std::getenv("ENGINE_GENERATED_ASSETS");
    // A variable that is set but empty counts as not given.
    const bool generatedGiven = generated && *generated;
    GeneratedDirStorage() = generatedGiven ? generated : ENGINE_GENERATED_ASSETS;
    std::string& dir = AssetsDirStorage();
    // Returns before the search below, so a "generated" folder of an installed layout is not
    // looked for in this case.
    if (const char* env = std::getenv("ENGINE_ASSETS"); env && *env) {
        dir = env;
        return;
    }
    std::error_code ec;
    // On Linux this link names the running binary whatever the working directory. Where it cannot
    // be read, the path passed in is used.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec && !executablePath.empty()) exe = fs::absolute(fs::path(executablePath), ec);
    if (!exe.empty()) {
        const fs::path bin = exe.parent_path();
        std::vector<fs::path> candidates;
        if (!appName.empty()) candidates.push_back(bin / ".." / "share" / fs::path(appName) / "assets");
        candidates.push_back(bin / "assets");
        for (const fs::path& candidate : candidates)
            if (LooksLikeAssets(candidate)) {
                // Resolves the ".." step: /opt/bin/../share/app/assets becomes
                // /opt/share/app/assets.
                dir = fs::weakly_canonical(candidate, ec).string();
                // An installed game has the files made at build time beside its assets.
                const fs::path made = candidate.parent_path() / "generated";
                if (!generatedGiven && fs::is_directory(made, ec)) GeneratedDirStorage() = fs::weakly_canonical(made, ec).string();
                return;
            }
    }
    dir = ENGINE_SOURCE_ASSETS;
}

const std::string& Resources::AssetsDir() {
    // Without an app name the share layout is not tried, so an installed app needs its own Init
    // call first.
    if (AssetsDirStorage().empty()) Init("");
    return AssetsDirStorage();
}

const std::string& Resources::GeneratedAssetsDir() {
    // Tests the assets folder, not its own string, because Init sets both together.
    if (AssetsDirStorage().empty()) Init("");
    return GeneratedDirStorage();
}

std::string Resources::PathOf(std::string_view relative) {
    std::string inAssets = AssetsDir() + "/" + std::string(relative);
    std::error_code ec;
    if (fs::exists(inAssets, ec)) return inAssets;
    std::string inGenerated = GeneratedAssetsDir() + "/" + std::string(relative);
    if (fs::exists(inGenerated, ec)) return inGenerated;
    return inAssets;
}

std::optional<std::string> Resources::ReadText(std::string_view relative) {
    std::ifstream in(PathOf(relative), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // An empty file inserts nothing, and the result is then an empty string, not nullopt.
    text << in.rdbuf();
    return text.str();
}

std::optional<Json> Resources::LoadConfig(std::string_view typeName) {
    const std::string relative = "config/" + std::string(typeName) + ".json";
    std::optional<std::string> text = ReadText(relative);
    if (!text) {
        Log::Warning("config: no asset " + relative);
        return std::nullopt;
    }
    std::optional<Json> value = ParseJson(*text);
    // Valid JSON of another kind, such as [1, 2], is refused too, so a returned value is always an
    // object.
    if (!value || !value->is_object()) {
        Log::Error("config: " + relative + " is not a JSON object; using defaults");
        return std::nullopt;
    }
    return value;
}

}  // namespace engine
