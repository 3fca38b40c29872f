#pragma once
// Command-line options of the binary: the engine's own, and those the app adds (CommandLine).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Who the app is, as the app tells the engine: `name` names the data folder ($XDG_DATA_HOME/<name>,
// else ~/.local/share/<name>, else ./<name>-data), the log file (<name>.log) and the usage line.
struct AppIdentity {
    std::string name = "app";
};

// An option of the app's own. `parse` gets the value (an empty string for a switch, one without
// `valueName`) and returns false to refuse it; the command line is then bad with `refusal`.
struct AppOption {
    std::string flag;       // "--level"
    std::string valueName;  // "N" in the usage text; empty for a switch
    std::string help;       // the usage text's line (a '\n' starts an indented second line)
    std::function<bool(const std::string& value)> parse;
    std::string refusal;    // "--level needs a whole number"
};

struct AppOptions {
    bool headless = false;
    std::string script;              // a file, "-" for standard input, empty for none
    std::optional<uint64_t> seed;    // the shared generator's seed; random when absent
    AppIdentity identity;            // the app's, from the CommandLine that parsed these
    std::string dataDir;             // empty: the identity's folder (see AppIdentity)
    double fixedDt = 0;              // 0: the real clock (play); headless runs default to 1/60
    std::string scene;               // first scene by name; empty: build position 0
    bool renderAlways = false;       // headless: draw every frame, not only for screenshots
    bool retainedLayer = true;       // keep the unchanged part of the picture composed between frames
    int64_t frames = -1;             // stop after this many frames (-1: run until quit)
    int screenWidth = 0;             // --screen WxH: the screen's pixels (headless) or the first
    int screenHeight = 0;            // window size; 0: the design size fitted to the desktop
    bool help = false;
};

struct ParsedOptions {
    AppOptions options;
    std::string error;  // non-empty when the command line is bad
};

// The engine's options and the app's. Parse runs the app's parsers as it meets their options,
// in command-line order; a bad command line stops at the first fault.
class CommandLine {
public:
    explicit CommandLine(AppIdentity identity = {});
    // A flag the engine or an earlier AddOption already has is a contract breach (and ignored).
    void AddOption(AppOption option);
    ParsedOptions Parse(const std::vector<std::string>& args) const;
    // The usage text that --help prints: the engine's options, then the app's, then --help.
    std::string UsageText() const;

private:
    AppIdentity _identity;
    std::vector<AppOption> _appOptions;
};

// The engine's options alone, for the default identity.
ParsedOptions ParseCommandLine(const std::vector<std::string>& args);

}  // namespace engine
