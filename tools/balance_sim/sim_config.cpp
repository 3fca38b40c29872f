#include "tools/balance_sim/sim_config.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "framework/record_archive.h"

namespace {

// Reads `folder`/<name>.json into a fresh T; none with `error` set when the file is missing or not
// JSON, when the reader notes a problem, or when reading it logs a warning (a value the game would
// replace by its default, a shape it would leave out).
template <class T>
std::shared_ptr<T> Read(const std::string& folder, const std::string& name, std::string& error) {
    const std::string path = (std::filesystem::path(folder) / (name + ".json")).string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::optional<engine::Json> json = engine::ParseJson(text.str());
    if (!json || !json->is_object()) {
        error = path + ": not a JSON object";
        return nullptr;
    }
    std::vector<std::string> warnings;
    const int sink = engine::Log::AddSink([&warnings](engine::LogLevel level, std::string_view line) {
        if (level != engine::LogLevel::Info) warnings.emplace_back(line);
    });
    auto config = std::make_shared<T>();
    VexFramework::RecordArchive reader(*json, name);
    config->Visit(reader);
    engine::Log::RemoveSink(sink);
    if (!reader.Problems().empty()) {
        error = path + ": " + reader.Problems().front();
        return nullptr;
    }
    if (!warnings.empty()) {
        error = path + ": " + warnings.front();
        return nullptr;
    }
    return config;
}

}  // namespace

std::optional<SimConfig> SimConfig::Load(const std::string& folder, std::string& error) {
    SimConfig c;
    c.folder = folder;
    auto catalogue = Read<BlockGroupDataService>(folder, "BlockGroupDataService", error);
    if (!catalogue) return std::nullopt;
    auto difficulty = Read<BlockTypeCtrlService>(folder, "BlockTypeCtrlService", error);
    if (!difficulty) return std::nullopt;
    auto settings = Read<GameSettings>(folder, "GameSettings", error);
    if (!settings) return std::nullopt;
    auto rewards = Read<RedEnvelopeConfigService>(folder, "RedEnvelopeConfigService", error);
    if (!rewards) return std::nullopt;

    const std::string where = (std::filesystem::path(folder) / "").string();
    // The normal deal names its classes by bucket, so each of A to E must have a shape.
    for (int t = 0; t <= static_cast<int>(BlockGroupHardType::E); ++t)
        if (!catalogue->GetBlockTypeListForData(static_cast<BlockGroupHardType>(t))) {
            error = where + "BlockGroupDataService.json: class " + std::string(1, static_cast<char>('A' + t)) +
                    " has no shape";
            return std::nullopt;
        }
    if (difficulty->BlockTypeConfig.Score <= 0) {
        error = where + "BlockTypeCtrlService.json: BlockTypeConfig.Score must be positive";
        return std::nullopt;
    }
    c.catalogue = std::move(catalogue);
    c.difficulty = std::move(difficulty);
    c.settings = std::move(settings);
    c.rewards = std::move(rewards);
    return c;
}
