#pragma once
// The command line of game_server, and the keys and default port taken from the game's own
// configuration asset, so the server always speaks what the game was built with.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/game_server/daily_limits.h"
#include "tools/game_server/request_dispatcher.h"

struct ServerOptions {
    static constexpr int DEFAULT_PORT = 8686;

    std::string host = "127.0.0.1";
    std::optional<int> port;  // none: the port of the configured address, else DEFAULT_PORT
    std::string db = "game_server.db";  // a SQLite path or a postgresql:// URL
    std::string tiers;   // empty: the default tier file of the source tree
    std::string config;  // empty: assets/config/ConstantSetting.json of the source tree
    std::optional<int32_t> encryptKey;
    std::optional<int32_t> decryptKey;
    CustomValues custom;
    // Per player and day; none: derived from the game's reward configuration (see DailyLimits).
    std::optional<int64_t> dailyCash;
    std::optional<int64_t> dailyVideos;
    bool help = false;

    static const char* Usage();
    // The options of args (without the program name); none with the reason in error.
    static std::optional<ServerOptions> Parse(const std::vector<std::string>& args, std::string& error);
    // Fills the keys and the port the command line left open from the configuration's `server`
    // member (url, encryptKey, decryptKey). False with the reason when a key is still unknown.
    // Also fills the daily limits left open from the reward configuration beside that file.
    bool ApplyConfig(std::string& error);
    DailyLimits Limits() const;
    std::string TiersPath() const;
};
