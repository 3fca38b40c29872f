#pragma once
// Runs the game binary headless on a script and collects its JSON answers, one per line.

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "tests/support/temp_folder.h"

namespace e2e {

struct GameRun {
    int exitCode = -1;
    std::vector<engine::Json> answers;
};

// `args` must be shell-safe (the tests pass only fixed words and temporary paths).
inline GameRun RunGame(const std::vector<std::string>& lines, const std::filesystem::path& dataDir,
                       const std::string& args = "") {
    const std::filesystem::path script = dataDir / "script.jsonl";
    {
        std::ofstream out(script);
        for (const auto& line : lines) out << line << "\n";
    }
    // Straight into the game unless the test picks a scene (a fresh folder would start at the login).
    const std::string scene = args.find("--scene") == std::string::npos ? " --scene Game" : "";
    const std::string command = std::string(BLOCKPUZZLE_BINARY) + " --headless --seed 7 --data-dir '" +
                                dataDir.string() + "' --script '" + script.string() + "'" + scene + " " + args +
                                " 2>/dev/null";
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

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e {

// The game binary headless on a script read from a pipe: one command sent, one answer read, so a
// test can decide each step from the last state.
class GameSession {
public:
    GameSession(const std::filesystem::path& dataDir, const std::vector<std::string>& args) {
        int toGame[2], fromGame[2];
        if (pipe(toGame) != 0 || pipe(fromGame) != 0) return;
        _pid = fork();
        if (_pid == 0) {
            dup2(toGame[0], 0);
            dup2(fromGame[1], 1);
            const int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 2);
            close(toGame[1]);
            close(fromGame[0]);
            std::vector<std::string> all = {BLOCKPUZZLE_BINARY, "--headless", "--seed", "7", "--data-dir", dataDir.string(),
                                            "--script", "-"};
            if (std::find(args.begin(), args.end(), "--scene") == args.end()) all.insert(all.end(), {"--scene", "Game"});
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (auto& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(toGame[0]);
        close(fromGame[1]);
        _in = fdopen(toGame[1], "w");
        _out = fdopen(fromGame[0], "r");
    }
    ~GameSession() { Quit(); }
    bool Running() const { return _in && _out; }
    // Sends one command and returns its answer (null when the game has gone).
    engine::Json Send(const engine::Json& command) {
        if (!Running()) return {};
        const std::string text = engine::DumpJson(command) + "\n";
        std::fputs(text.c_str(), _in);
        std::fflush(_in);
        std::string line;
        for (int c; (c = std::fgetc(_out)) != EOF && c != '\n';) line.push_back(static_cast<char>(c));
        return engine::ParseJson(line).value_or(engine::Json());
    }
    // Asks the game to quit (its records are saved then) and waits for it; its exit code.
    int Quit() {
        if (!Running()) return _status;
        Send({{"cmd", "quit"}});
        std::fclose(_in);
        std::fclose(_out);
        _in = _out = nullptr;
        int status = 0;
        waitpid(_pid, &status, 0);
        _status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return _status;
    }

    // Kills the game at once (SIGKILL: nothing is saved on the way out) and waits for it.
    void Kill() {
        if (!Running()) return;
        kill(_pid, SIGKILL);
        std::fclose(_in);
        std::fclose(_out);
        _in = _out = nullptr;
        int status = 0;
        waitpid(_pid, &status, 0);
        _status = -1;
    }

private:
    pid_t _pid = -1;
    FILE* _in = nullptr;
    FILE* _out = nullptr;
    int _status = -1;
};

}  // namespace e2e
