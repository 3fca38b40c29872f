#pragma once
// One configuration of the game for the simulator: the catalogue, the difficulty cycle, the revival
// thresholds and the reward amounts, read from a folder of configuration assets (<Type>.json)
// through the game's own records, so every check the game makes on them is made here too. A
// configuration the game would only partly use (a field noted as bad, a shape left out, a class
// without shapes) is refused: a balancing run on silently patched values would mislead.

#include <memory>
#include <optional>
#include <string>

#include "game/game_settings.h"
#include "player/red_envelope_config_service.h"
#include "puzzle/block_group_data_service.h"
#include "puzzle/block_type_ctrl_service.h"

class SimConfig {
public:
    std::string folder;
    std::shared_ptr<const BlockGroupDataService> catalogue;
    std::shared_ptr<const BlockTypeCtrlService> difficulty;
    std::shared_ptr<const GameSettings> settings;
    std::shared_ptr<const RedEnvelopeConfigService> rewards;

    // The configuration in `folder`, or none with `error` set to one line naming the asset.
    static std::optional<SimConfig> Load(const std::string& folder, std::string& error);

    int32_t Cycle() const { return difficulty->BlockTypeConfig.Score; }
};
