// balance_sim: plays seeded games of a configuration headless with a bot and writes the run's tables
// (games.csv, deals.csv) and its settings (run.json) for report.py.
//
//   balance_sim [--games N] [--seed S] [--bot random|greedy|lookahead] [--config DIR] [--out DIR]
//               [--threads T] [--seconds-per-drop X] [--seconds-per-video X] [--hours-per-day X]
//               [--scene-seconds X] [--max-drops N] [--no-progress]
//
// Bad input (an unknown option or bot, a broken configuration asset) is one line on stderr and
// exit code 2.

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "tools/balance_sim/bot.h"
#include "tools/balance_sim/csv_writer.h"
#include "tools/balance_sim/sim_config.h"
#include "tools/balance_sim/sim_run.h"

namespace {

constexpr int BAD_INPUT = 2;

// Prints one line and hands back the exit code, so main can report and leave in a single return.
int Fail(const std::string& line, int code = BAD_INPUT) {
    std::cerr << "balance_sim: " << line << '\n';
    return code;
}

// Accepts a finite number of 0 or more that takes up the entire text. stod stops at the first
// character it can't use, so "4x" parses as 4 with used = 1 and fails the length test; text
// without a number makes it throw, which also ends as none.
std::optional<double> Number(const std::string& text) {
    try {
        size_t used = 0;
        const double v = std::stod(text, &used);
        if (used != text.size() || !std::isfinite(v) || v < 0) return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

void Progress(int32_t done, int32_t total) {
    constexpr int WIDTH = 40;
    // 25 of 200 games give 25 * 40 / 200 = 5 marks; a total of 0 shows a full bar instead of
    // dividing by zero.
    const int filled = total > 0 ? static_cast<int>(static_cast<int64_t>(done) * WIDTH / total) : WIDTH;
    std::string bar(static_cast<size_t>(filled), '#');
    bar.resize(WIDTH, '.');
    std::fprintf(stderr, "\r[%s] %d/%d games", bar.c_str(), done, total);
    std::fflush(stderr);
}

// Records the settings as parsed, defaults included, with values read from the configuration
// assets; the thread count and the output folder are left out.
engine::Json Settings(const SimConfig& config, const RunOptions& o) {
    const RedEnvelopeConfig& r = config.rewards->redEnvelopeConfig;
    engine::Json j;
    j["config"] = config.folder;
    j["bot"] = o.bot;
    j["games"] = o.games;
    j["seed"] = o.seed;
    j["seconds_per_drop"] = o.game.secondsPerDrop;
    j["seconds_per_video"] = o.rewards.secondsPerVideo;
    j["hours_per_day"] = o.rewards.hoursPerDay;
    j["scene_seconds"] = o.game.sceneSecondsAtStart;
    j["max_drops"] = o.game.maxDrops;
    j["cycle"] = config.Cycle();
    j["relive_score"] = config.settings->reliveLimit.score;
    j["relive_game_time"] = config.settings->reliveLimit.gameTime;
    j["shapes"] = config.catalogue->groups.size();
    j["red_envelope"] = {{"redPacCoolDown", r.redPacCoolDown}, {"dailyMax", r.dailyMax},
                         {"startRedPackGameTime", r.startRedPackGameTime}, {"minA", r.minA}, {"maxA", r.maxA},
                         {"minB", r.minB}, {"maxB", r.maxB}, {"percentB", r.percentB}, {"minC", r.minC},
                         {"maxC", r.maxC}, {"percentC", r.percentC}};
    return j;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStderr(false);
    RunOptions options;
    std::string configDir = "assets/config";
    std::string outDir = "balance-out";
    // Off when stderr is redirected, where the carriage returns would pile up as text.
    bool progress = isatty(STDERR_FILENO) != 0;

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The options without a value are handled first, ahead of the test that demands one.
        if (arg == "--no-progress") {
            progress = false;
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            std::cout << "balance_sim [--games N] [--seed S] [--bot " << Bot::NAMES
                      << "] [--config DIR] [--out DIR] [--threads T] [--seconds-per-drop X] "
                         "[--seconds-per-video X] [--hours-per-day X] [--scene-seconds X] [--max-drops N] "
                         "[--no-progress]\n";
            return 0;
        }
        if (i + 1 >= argc) return Fail("option " + arg + " needs a value");
        const std::string value = argv[++i];
        const std::optional<double> n = Number(value);
        // Stores a whole number of at most max in a field of whatever numeric type it has. 2.5
        // fails because it differs from its own integer part.
        const auto whole = [&](auto& field, double max) {
            if (!n || *n != static_cast<double>(static_cast<int64_t>(*n)) || *n > max) return false;
            field = static_cast<std::remove_reference_t<decltype(field)>>(*n);
            return true;
        };
        bool ok = true;
        // The seed's limit of 9.0e15 lies below 2^53, up to which a double holds each whole number
        // exactly. For the fractional options the comma expression assigns and then yields true,
        // so a value of 0 passes where the branch has no test of its own against it.
        if (arg == "--games") ok = whole(options.games, 10'000'000);
        else if (arg == "--seed") ok = whole(options.seed, 9.0e15);
        else if (arg == "--threads") ok = whole(options.threads, 1024);
        else if (arg == "--max-drops") ok = whole(options.game.maxDrops, 1'000'000);
        else if (arg == "--bot") options.bot = value;
        else if (arg == "--config") configDir = value;
        else if (arg == "--out") outDir = value;
        else if (arg == "--seconds-per-drop") ok = n && (options.game.secondsPerDrop = *n, true);
        else if (arg == "--seconds-per-video") ok = n && (options.rewards.secondsPerVideo = *n, true);
        else if (arg == "--hours-per-day") ok = n && *n > 0 && (options.rewards.hoursPerDay = *n, true);
        else if (arg == "--scene-seconds") ok = n && (options.game.sceneSecondsAtStart = *n, true);
        else return Fail("unknown option " + arg);
        if (!ok) return Fail("option " + arg + " has a bad value \"" + value + "\"");
    }
    // Made just to test the name; this bot is dropped at once.
    if (!Bot::Make(options.bot)) return Fail("unknown bot \"" + options.bot + "\" (known: " + Bot::NAMES + ")");

    std::string error;
    const std::optional<SimConfig> config = SimConfig::Load(configDir, error);
    if (!config) return Fail(error);

    // Done before the run, so an unusable output folder is reported before time goes into playing.
    // A folder that exists already is no error.
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) return Fail(outDir + ": " + ec.message());

    // Shared with the runner thread: the atomic counter may be read while it works, but games
    // belongs to the runner until join returns.
    std::atomic<int32_t> done{0};
    std::vector<GameRecord> games;
    std::thread runner([&] { games = SimRun::Run(*config, options, &done); });
    if (progress) {
        while (done.load() < options.games) {
            Progress(done.load(), options.games);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // The loop can end without having drawn the final count, so the full bar is drawn here.
        Progress(options.games, options.games);
        std::fputc('\n', stderr);
    }
    // The runner holds config, options, done and games by reference, so it has to finish before
    // games is read or main returns.
    runner.join();

    const std::filesystem::path out(outDir);
    std::ofstream gamesCsv(out / "games.csv", std::ios::binary);
    std::ofstream dealsCsv(out / "deals.csv", std::ios::binary);
    std::ofstream settings(out / "run.json", std::ios::binary);
    CsvWriter::Games(gamesCsv, options.bot, games);
    CsvWriter::Deals(dealsCsv, games);
    settings << Settings(*config, options).dump(2) << '\n';
    // Exit code 1 tells a failed write from the bad input that gives 2.
    if (!gamesCsv || !dealsCsv || !settings) return Fail(outDir + ": the tables could not be written", 1);
    return 0;
}
