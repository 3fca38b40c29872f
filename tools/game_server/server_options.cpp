#include "tools/game_server/server_options.h"
#include "engine/core/json.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// The port of an address like "http://127.0.0.1:8686/", or none.
std::optional<int> PortOf(const std::string& url) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos) return std::nullopt;
    const auto hostStart = scheme + 3;
    const std::string authority = url.substr(hostStart, url.find('/', hostStart) - hostStart);
    const auto colon = authority.rfind(':');
    int port = 0;
    if (colon == std::string::npos || !ParseNumber(authority.substr(colon + 1), port) || port < 1 ||
        port > 65535)
        return std::nullopt;
    return port;
}

std::optional<int32_t> Key(const engine::Json& server, const char* name) {
    const auto it = server.find(name);
    if (it == server.end() || !it->is_number_integer()) return std::nullopt;
    const int64_t v = it->get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(v);
}

}  // namespace

const char* ServerOptions::Usage() {
    return "usage: game_server [options]\n"
           "  --port N           port to listen on; 0 picks a free one (default: the port of the game's\n"
           "                     server address, else 8686); the first line on stdout is\n"
           "                     \"listening on HOST:PORT\"\n"
           "  --host H           address to bind (default 127.0.0.1)\n"
           "  --db PATH|URL      the accounts: a SQLite file (default game_server.db), or a PostgreSQL\n"
           "                     database shared by several servers, postgresql://user:password@host/name\n"
           "  --tiers PATH       withdrawal tiers, JSON (default tools/game_server/withdraw_tiers.json)\n"
           "  --config PATH      the game's ConstantSetting.json, for the keys (default the source tree's)\n"
           "  --encrypt-key N    key of the requests, instead of the configuration's\n"
           "  --decrypt-key N    key of the answers, instead of the configuration's\n"
           "  --late N           \"late\" of the getLate answer (default 0)\n"
           "  --realname N       \"realname\" of the getLate answer (default 0)\n"
           "  --adid JSON        \"adid\" of the getAdId answer (default {})\n"
           "  --daily-cash N     fen a player's balance may grow by in a day (default: what the game's\n"
           "                     reward configuration can pay in a day, read beside --config)\n"
           "  --daily-videos N   videos counted per player and day (default: as above)\n"
           "Stops cleanly on SIGINT or SIGTERM.\n";
}

std::optional<ServerOptions> ServerOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    ServerOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = arg + (arg.rfind("--", 0) == 0 ? " needs a value" : ": unknown option");
            return std::nullopt;
        }
        const std::string& v = args[++i];
        int32_t n = 0;
        if (arg == "--port") {
            int port = 0;
            if (!ParseNumber(v, port) || port < 0 || port > 65535) {
                error = "--port needs 0 to 65535";
                return std::nullopt;
            }
            o.port = port;
        } else if (arg == "--host" && !v.empty()) {
            o.host = v;
        } else if (arg == "--db" && !v.empty()) {
            o.db = v;
        } else if (arg == "--tiers" && !v.empty()) {
            o.tiers = v;
        } else if (arg == "--config" && !v.empty()) {
            o.config = v;
        } else if ((arg == "--encrypt-key" || arg == "--decrypt-key" || arg == "--late" ||
                    arg == "--realname") &&
                   ParseNumber(v, n)) {
            if (arg == "--encrypt-key")
                o.encryptKey = n;
            else if (arg == "--decrypt-key")
                o.decryptKey = n;
            else if (arg == "--late")
                o.custom.late = n;
            else
                o.custom.realName = n;
        } else if (arg == "--daily-cash" || arg == "--daily-videos") {
            int64_t limit = 0;
            if (!ParseNumber(v, limit) || limit < 0) {
                error = arg + " needs a whole number >= 0";
                return std::nullopt;
            }
            (arg == "--daily-cash" ? o.dailyCash : o.dailyVideos) = limit;
        } else if (arg == "--adid") {
            auto json = engine::ParseJson(v);
            if (!json) {
                error = "--adid needs JSON";
                return std::nullopt;
            }
            o.custom.adId = std::move(*json);
        } else {
            error = arg + " " + v + ": unknown option or bad value";
            return std::nullopt;
        }
    }
    return o;
}

bool ServerOptions::ApplyConfig(std::string& error) {
    const std::string path =
        config.empty() ? std::string(BLOCKPUZZLE_SOURCE_ASSETS) + "/config/ConstantSetting.json" : config;
    if (!dailyCash || !dailyVideos) {
        // The reward assets sit beside ConstantSetting.json in the game's config folder.
        // A configuration file elsewhere has no reward assets beside it; the source tree's are the game's.
        const std::string assets = std::filesystem::path(path).parent_path().parent_path().string();
        std::optional<DailyLimits> derived = DailyLimits::FromAssets(assets, error);
        if (!derived) derived = DailyLimits::FromAssets(BLOCKPUZZLE_SOURCE_ASSETS, error);
        if (!derived) return false;
        if (!dailyCash) dailyCash = derived->cash;
        if (!dailyVideos) dailyVideos = derived->videos;
    }
    if (encryptKey && decryptKey && port) return true;
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    const std::optional<engine::Json> json = file ? engine::ParseJson(text.str()) : std::nullopt;
    const engine::Json* server = nullptr;
    if (json && json->is_object())
        if (const auto it = json->find("server"); it != json->end() && it->is_object()) server = &*it;
    if (server) {
        if (!encryptKey) encryptKey = Key(*server, "encryptKey");
        if (!decryptKey) decryptKey = Key(*server, "decryptKey");
        if (const auto url = server->find("url"); !port && url != server->end() && url->is_string())
            port = PortOf(url->get<std::string>());
    }
    if (!port) port = DEFAULT_PORT;
    if (!encryptKey || !decryptKey) {
        error = "no scrambling keys: " + path +
                " has no server.encryptKey and server.decryptKey (32-bit integers), "
                "and --encrypt-key/--decrypt-key were not both given";
        return false;
    }
    return true;
}

DailyLimits ServerOptions::Limits() const {
    DailyLimits limits;
    if (dailyCash) limits.cash = *dailyCash;
    if (dailyVideos) limits.videos = *dailyVideos;
    return limits;
}

std::string ServerOptions::TiersPath() const {
    return tiers.empty() ? std::string(GAME_SERVER_SOURCE_DIR) + "/withdraw_tiers.json" : tiers;
}
