#pragma once
// Assets by name. The assets folder is found next to the installed binary (../share/<app>/assets
// or ./assets), else in the source tree; ENGINE_ASSETS overrides both. Configuration assets are
// JSON files named after their type: assets/config/<TypeName>.json.
// Assets made at build time (the synthesised sounds) live in a second, generated folder: the build's
// `generated` folder, or ENGINE_GENERATED_ASSETS. A file in the assets folder always wins.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/json_fwd.h"

namespace engine {

class Resources {
public:
    // Decides the assets folder once; `executablePath` is argv[0] or empty, `appName` the app's
    // (AppIdentity) for an installed layout.
    static void Init(std::string_view executablePath, std::string_view appName = {});
    static const std::string& AssetsDir();
    static const std::string& GeneratedAssetsDir();
    // Full path of an asset given relative to the assets folder: there if the file exists, else in
    // the generated folder if it exists there, else the assets-folder path (for "missing" messages).
    static std::string PathOf(std::string_view relative);
    static std::optional<std::string> ReadText(std::string_view relative);
    // The configuration asset of that type, or nullopt with a log line when missing or broken.
    static std::optional<Json> LoadConfig(std::string_view typeName);
};

}  // namespace engine
