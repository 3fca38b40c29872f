/*
 * Plays the games on threads sharing one counter and one presized vector, then passes the joined
 * result to the reward model on the calling thread.
 */
#include "tools/balance_sim/sim_run.h"

#include <algorithm>
#include <thread>

#include "tools/balance_sim/bot.h"

std::vector<GameRecord> SimRun::Run(const SimConfig& config, const RunOptions& options, std::atomic<int32_t>* done) {
    const int32_t games = std::max(options.games, 0);
    std::vector<GameRecord> records(static_cast<size_t>(games));
    std::atomic<int32_t> next{0};
    const auto worker = [&]() {
        const std::unique_ptr<Bot> bot = Bot::Make(options.bot);
        if (!bot) return;
        // Each index goes to one worker, so the slots of records are written without a lock.
        for (int32_t i = next++; i < games; i = next++) {
            GameRecord r = SimGame::Play(config, *bot, options.seed + static_cast<uint64_t>(i), options.game);
            r.game = i;
            records[static_cast<size_t>(i)] = std::move(r);
            if (done) ++*done;
        }
    };
    int32_t threads = options.threads > 0 ? options.threads : static_cast<int32_t>(std::thread::hardware_concurrency());
    // hardware_concurrency may report 0, which becomes 1; 8 threads for 3 games become 3.
    threads = std::clamp(threads, 1, std::max(games, 1));
    std::vector<std::thread> pool;
    for (int32_t t = 0; t < threads; ++t) pool.emplace_back(worker);
    for (std::thread& t : pool) t.join();
    RewardModel::Apply(config, options.seed, options.rewards, records);
    return records;
}
