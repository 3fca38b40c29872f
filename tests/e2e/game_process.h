#pragma once
// Runs the game binary headless on a script and collects its JSON answers, one per line.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/json.h"

namespace e2e {

struct GameRun {
    int exitCode = -1;
    std::vector<engine::Json> answers;
};

inline std::filesystem::path MakeTempDir(const std::string& tag) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("bp-" + tag + "-XXXXXX")).string();
    return mkdtemp(pattern.data());
}

// `args` must be shell-safe (the tests pass only fixed words and temporary paths).
inline GameRun RunGame(const std::vector<std::string>& lines, const std::filesystem::path& dataDir,
                       const std::string& args = "") {
    const std::filesystem::path script = dataDir / "script.jsonl";
    {
        std::ofstream out(script);
        for (const auto& line : lines) out << line << "\n";
    }
    const std::string command = std::string(BLOCKPUZZLE_BINARY) + " --headless --seed 7 --data-dir '" +
                                dataDir.string() + "' --script '" + script.string() + "' " + args + " 2>/dev/null";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::string line;
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
        if (c != '\n') {
            line.push_back(static_cast<char>(c));
            continue;
        }
        if (auto json = engine::ParseJson(line)) run.answers.push_back(*json);
        line.clear();
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace e2e
