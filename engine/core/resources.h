#pragma once
// Assets by name. The assets folder is found next to the installed binary (../share/blockpuzzle/assets
// or ./assets), else in the source tree; BLOCKPUZZLE_ASSETS overrides both. Configuration assets are
// JSON files named after their type: assets/config/<TypeName>.json.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/json.h"

namespace engine {

class Resources {
public:
    // Decides the assets folder once; `executablePath` is argv[0] or empty.
    static void Init(std::string_view executablePath);
    static const std::string& AssetsDir();
    // Full path of an asset given relative to the assets folder.
    static std::string PathOf(std::string_view relative);
    static std::optional<std::string> ReadText(std::string_view relative);
    // The configuration asset of that type, or nullopt with a log line when missing or broken.
    static std::optional<Json> LoadConfig(std::string_view typeName);
};

}  // namespace engine
