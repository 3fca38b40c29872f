// Every configuration asset as the game reads it: arbitrary text is the asset's file in an assets
// folder of the run's own, read through the resource registry (bad fields keep their defaults), and
// then what the game asks of each asset. The same text is also read as the registry itself.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/resources.h"
#include "framework/res_manager.h"
#include "fuzz/fuzz_support.h"
#include "game/game_settings.h"
#include "services/sound_data_service.h"
#include "puzzle/block_group_data_service.h"
#include "puzzle/block_group_hard_type.h"
#include "puzzle/block_type_ctrl_service.h"
#include "player/red_envelope_config_service.h"
#include "services/constant_setting.h"

namespace {

namespace fs = std::filesystem;
using VexFramework::ResManager;

fs::path configDir;
std::string registryText;

void WriteFile(const fs::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) fuzzsupport::Fail("the assets folder cannot be written");
}

// Reading an asset and using it as the game does; a missing asset is fine (the defaults are used).
void UseAssets() {
    if (auto groups = ResManager::LoadConfig<BlockGroupDataService>()) {
        (void)groups->GetRefreshGroup();
        (void)groups->GetRevivalGroup();
        for (int32_t hard = 0; hard <= 5; ++hard) {
            (void)groups->GetBlockTypeList(static_cast<BlockGroupHardType>(hard));
            (void)groups->GetBlockTypeListForData(static_cast<BlockGroupHardType>(hard));
        }
        for (const BlockGroupData& group : groups->groups)
            if (groups->GetGroupData(group.id) == nullptr) fuzzsupport::Fail("a listed shape is not found by its id");
    }
    if (auto difficulty = ResManager::LoadConfig<BlockTypeCtrlService>())
        for (int32_t score : {INT32_MIN, -1, 0, 300, 301, 1000, 1001, 6000, INT32_MAX}) (void)difficulty->GetWeight(score);
    (void)ResManager::LoadConfig<GameSettings>();
    (void)ResManager::LoadConfig<RedEnvelopeConfigService>();
    (void)ResManager::LoadConfig<SoundDataService>();
    if (auto constants = ResManager::LoadConfig<VexFramework::ConstantSetting>()) (void)(*constants)["missing"];
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietLog();
    // A copy of the real configuration in which every asset's file points at the input.
    const fs::path assets = fuzzsupport::Folder("fuzz-config").Path() / "assets";
    configDir = assets / "config";
    fs::create_directories(configDir);
    const fs::path real = fs::path(BLOCKPUZZLE_SOURCE_ASSETS) / "config";
    std::ifstream in(real / "ResManager.json", std::ios::binary);
    registryText.assign(std::istreambuf_iterator<char>(in), {});
    if (registryText.empty()) fuzzsupport::Fail("the real registry cannot be read");
    WriteFile(configDir / "input.json", "{}");
    for (const char* type : {"BlockGroupDataService", "BlockTypeCtrlService", "GameSettings", "RedEnvelopeConfigService",
                             "SoundDataService", "ConstantSetting"})
        fs::create_symlink("input.json", configDir / (std::string(type) + ".json"));
    setenv("ENGINE_ASSETS", assets.c_str(), 1);
    engine::Resources::Init("");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzzsupport::Text(data, size);
    WriteFile(configDir / "input.json", text);
    WriteFile(configDir / "ResManager.json", registryText);
    ResManager::Reset();
    UseAssets();

    // The text as the registry: every kind's lookups.
    WriteFile(configDir / "ResManager.json", text);
    ResManager::Reset();
    if (ResManager* registry = ResManager::Instance()) {
        for (const char* kind : {"GameObject", "ConfigAsset", "Sprite", "AudioClip", "Other"})
            for (const char* name : {"Block", "GameSettings", "GUI/bg_tip", "btn", ""}) (void)registry->Find(kind, name);
        (void)ResManager::LoadConfig<GameSettings>();
    }
    ResManager::Reset();
    return 0;
}
