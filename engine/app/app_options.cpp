#include "engine/app/app_options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseSeconds(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(out);
}

}  // namespace

const char* UsageText() {
    return "usage: blockpuzzle [options]\n"
           "  --headless          no window and no sound device (SDL dummy drivers)\n"
           "  --script FILE|-     run harness commands, one JSON object a line; - reads stdin\n"
           "  --seed N            seed of the shared random generator\n"
           "  --data-dir DIR      folder of the save file and the log (default $XDG_DATA_HOME/blockpuzzle)\n"
           "  --fixed-dt S        fixed frame step in seconds (headless default 1/60)\n"
           "  --scene NAME        first scene to load (default: the first one)\n"
           "  --entry N           entry mode of the game scene (0 direct, 1 start button, -1 scripted)\n"
           "  --render-always     headless: draw every frame, not only for screenshots\n"
           "  --frames N          quit after N frames\n"
           "  --screen WxH        screen size in pixels (headless), or the window's first size\n"
           "  --server URL        the game server's endpoint (default: the configuration's;\n"
           "                      the environment variable BLOCKPUZZLE_SERVER also sets it)\n"
           "  --help              this text\n";
}

ParsedOptions ParseCommandLine(const std::vector<std::string>& args) {
    ParsedOptions result;
    AppOptions& o = result.options;
    auto fail = [&](std::string why) {
        result.error = std::move(why);
        return result;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--render-always") {
            o.renderAlways = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--script") {
            if (!value(o.script) || o.script.empty()) return fail("--script needs a file or -");
        } else if (arg == "--seed") {
            uint64_t seed = 0;
            if (!value(v) || !ParseNumber(v, seed)) return fail("--seed needs a whole number");
            o.seed = seed;
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder");
        } else if (arg == "--fixed-dt") {
            if (!value(v) || !ParseSeconds(v, o.fixedDt) || o.fixedDt <= 0 || o.fixedDt > 1)
                return fail("--fixed-dt needs seconds in (0, 1]");
        } else if (arg == "--scene") {
            if (!value(o.scene) || o.scene.empty()) return fail("--scene needs a name");
        } else if (arg == "--entry") {
            if (!value(v) || !ParseNumber(v, o.entry)) return fail("--entry needs a whole number");
        } else if (arg == "--screen") {
            const size_t x = value(v) ? v.find('x') : std::string::npos;
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), o.screenWidth) ||
                !ParseNumber(v.substr(x + 1), o.screenHeight) || o.screenWidth < 64 || o.screenHeight < 64 ||
                o.screenWidth > 8192 || o.screenHeight > 8192)
                return fail("--screen needs WIDTHxHEIGHT in pixels, 64 to 8192 each");
        } else if (arg == "--server") {
            if (!value(o.server) || (o.server.rfind("http://", 0) != 0 && o.server.rfind("https://", 0) != 0))
                return fail("--server needs an http:// or https:// address");
        } else if (arg == "--frames") {
            if (!value(v) || !ParseNumber(v, o.frames) || o.frames < 0) return fail("--frames needs a count");
        } else {
            return fail("unknown option " + arg);
        }
    }
    if (o.headless && o.fixedDt == 0) o.fixedDt = 1.0 / 60;
    return result;
}

}  // namespace engine
