/*
 * Turns the argument list into ParsedOptions and builds the usage text. The option table feeds the
 * usage text and AddOption's clash test, while Parse recognises the engine's flags in its own
 * chain of comparisons, so a new engine option has to be entered in both. Flags that the chain
 * does not know are looked up among the app's options. The first fault ends the parse, and the
 * options read up to there stay in the result beside the error.
 */
#include "engine/app/app_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/assert.h"

namespace engine {
namespace {

// The whole text has to be the number: "", "12x", " 12" and "+12" are refused, and so are values
// too large for T. After a refusal `out` may already be changed; "12x" leaves 12 in it.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseSeconds(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // The empty text needs its own test, because strtod then stops at the start, which is also the
    // end. isfinite refuses "inf", "nan" and overflows such as "1e999".
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(out);
}

}  // namespace

namespace {

// An empty `valueName` marks a switch; a null `help` tells UsageText to build the text itself.
struct EngineOption {
    const char* flag;
    const char* valueName;
    const char* help;
};

// In the order of the usage text; Parse below knows what each means.
constexpr EngineOption ENGINE_OPTIONS[] = {
    {"--headless", "", "no window and no sound device (SDL dummy drivers)"},
    {"--script", "FILE|-", "run harness commands, one JSON object a line; - reads stdin"},
    {"--seed", "N", "seed of the shared random generator"},
    {"--data-dir", "DIR", nullptr},  // its help names the app's folder
    {"--fixed-dt", "S", "fixed frame step in seconds (headless default 1/60)"},
    {"--scene", "NAME", "first scene to load (default: the first one)"},
    {"--render-always", "", "headless: draw every frame, not only for screenshots"},
    {"--no-retained-layer", "", "draw every frame call by call (no retained layer; to compare pictures)"},
    {"--frames", "N", "quit after N frames"},
    {"--screen", "WxH", "screen size in pixels (headless), or the window's first size"},
};

void AppendUsageLine(std::string& out, const std::string& flag, const std::string& valueName, const std::string& help) {
    std::string left = "  " + flag + (valueName.empty() ? "" : " " + valueName);
    // The help column of the usage text; a longer option pushes its help one space further.
    constexpr size_t HELP_COLUMN = 22;
    // "  --seed N" has 10 characters and is padded to 22. A left part of 25 becomes 26, so at
    // least one space stays before the help.
    left.resize(std::max(HELP_COLUMN, left.size() + 1), ' ');
    std::string indented;
    for (char c : help) indented += c == '\n' ? "\n" + std::string(HELP_COLUMN, ' ') : std::string(1, c);
    out += left + indented + "\n";
}

}  // namespace

CommandLine::CommandLine(AppIdentity identity) : _identity(std::move(identity)) {}

void CommandLine::AddOption(AppOption option) {
    // The two help flags are not in the table, so they are compared by name.
    bool taken = option.flag == "--help" || option.flag == "-h";
    for (const EngineOption& e : ENGINE_OPTIONS) taken = taken || option.flag == e.flag;
    for (const AppOption& a : _appOptions) taken = taken || option.flag == a.flag;
    ENGINE_ASSERT(!taken && option.flag.rfind("--", 0) == 0 && option.parse,
                  "an app option needs a --flag of its own and a parser");
    _appOptions.push_back(std::move(option));
}

std::string CommandLine::UsageText() const {
    std::string out = "usage: " + _identity.name + " [options]\n";
    for (const EngineOption& e : ENGINE_OPTIONS) {
        const std::string help =
            e.help ? e.help : "folder of the save file and the log (default $XDG_DATA_HOME/" + _identity.name + ")";
        AppendUsageLine(out, e.flag, e.valueName, help);
    }
    for (const AppOption& a : _appOptions) AppendUsageLine(out, a.flag, a.valueName, a.help);
    AppendUsageLine(out, "--help", "", "this text");
    return out;
}

ParsedOptions ParseCommandLine(const std::vector<std::string>& args) { return CommandLine().Parse(args); }

ParsedOptions CommandLine::Parse(const std::vector<std::string>& args) const {
    ParsedOptions result;
    AppOptions& o = result.options;
    o.identity = _identity;
    auto fail = [&](std::string why) {
        result.error = std::move(why);
        return result;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument whatever it looks like and moves `i` past it, so the loop does
        // not read it again as a flag. That is how "-" reaches --script and "-5" reaches the range
        // test of --frames.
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
        } else if (arg == "--no-retained-layer") {
            o.retainedLayer = false;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--script") {
            if (!value(o.script) || o.script.empty()) return fail("--script needs a file or -");
        } else if (arg == "--seed") {
            // An unsigned type makes from_chars refuse a minus sign, so "-1" is an error and does
            // not wrap round.
            uint64_t seed = 0;
            if (!value(v) || !ParseNumber(v, seed)) return fail("--seed needs a whole number");
            o.seed = seed;
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder");
        } else if (arg == "--fixed-dt") {
            // Zero is refused because a fixedDt of 0 stands for "not given".
            if (!value(v) || !ParseSeconds(v, o.fixedDt) || o.fixedDt <= 0 || o.fixedDt > 1)
                return fail("--fixed-dt needs seconds in (0, 1]");
        } else if (arg == "--scene") {
            if (!value(o.scene) || o.scene.empty()) return fail("--scene needs a name");
        } else if (arg == "--screen") {
            // "1280x720" splits at index 4 into "1280" and "720". In "640x480x2" the second part
            // is "480x2", which ParseNumber refuses.
            const size_t x = value(v) ? v.find('x') : std::string::npos;
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), o.screenWidth) ||
                !ParseNumber(v.substr(x + 1), o.screenHeight) || o.screenWidth < 64 || o.screenHeight < 64 ||
                o.screenWidth > 8192 || o.screenHeight > 8192)
                return fail("--screen needs WIDTHxHEIGHT in pixels, 64 to 8192 each");
        } else if (arg == "--frames") {
            if (!value(v) || !ParseNumber(v, o.frames) || o.frames < 0) return fail("--frames needs a count");
        } else {
            const AppOption* own = nullptr;
            for (const AppOption& a : _appOptions)
                if (a.flag == arg) own = &a;
            if (!own) return fail("unknown option " + arg);
            // A missing value and one the parser refuses give the same message. A switch consumes
            // no argument, and its parser gets an empty string.
            if (!own->valueName.empty() && !value(v)) return fail(own->refusal);
            if (!own->parse(own->valueName.empty() ? std::string() : v)) return fail(own->refusal);
        }
    }
    // Done after the loop, so --headless and --fixed-dt may come in either order.
    if (o.headless && o.fixedDt == 0) o.fixedDt = 1.0 / 60;
    return result;
}

}  // namespace engine
