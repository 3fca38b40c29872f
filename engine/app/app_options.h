#pragma once
// Command-line options of the game binary.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AppOptions {
    bool headless = false;
    std::string script;              // a file, "-" for standard input, empty for none
    std::optional<uint64_t> seed;    // the shared generator's seed; random when absent
    std::string dataDir;             // empty: $XDG_DATA_HOME/blockpuzzle
    double fixedDt = 0;              // 0: the real clock (play); headless runs default to 1/60
    std::string scene;               // first scene by name; empty: build position 0
    int entry = 0;                   // entry mode of the game scene
    bool renderAlways = false;       // headless: draw every frame, not only for screenshots
    int64_t frames = -1;             // stop after this many frames (-1: run until quit)
    int screenWidth = 0;             // --screen WxH: the screen's pixels (headless) or the first
    int screenHeight = 0;            // window size; 0: the design size fitted to the desktop
    std::string server;              // --server URL: the game server's endpoint, overriding the configuration
    bool help = false;
};

struct ParsedOptions {
    AppOptions options;
    std::string error;  // non-empty when the command line is bad
};

ParsedOptions ParseCommandLine(const std::vector<std::string>& args);
// The usage text that --help prints.
const char* UsageText();

}  // namespace engine
