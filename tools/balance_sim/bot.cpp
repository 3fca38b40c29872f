/*
 * Builds a bot from its command-line name and gives the bots two shared steps: Moves lists the
 * fitting drops as piece and anchor pairs, and AnyOf draws one from a list of equals.
 */
#include "tools/balance_sim/bot.h"

#include "engine/core/random.h"
#include "tools/balance_sim/greedy_bot.h"
#include "tools/balance_sim/lookahead_bot.h"
#include "tools/balance_sim/random_bot.h"

std::unique_ptr<Bot> Bot::Make(std::string_view name) {
    if (name == "random") return std::make_unique<RandomBot>();
    if (name == "greedy") return std::make_unique<GreedyBot>();
    if (name == "lookahead") return std::make_unique<LookaheadBot>();
    return nullptr;
}

std::vector<BotMove> Bot::Moves(const std::vector<PieceShape>& tray, SquareSet filled) {
    std::vector<BotMove> moves;
    for (size_t i = 0; i < tray.size(); ++i)
        BoardModel::ForEachAnchor(tray[i], filled, [&](int32_t anchor) {
            moves.push_back({i, anchor});
            // True asks ForEachAnchor to go on to the next anchor.
            return true;
        });
    return moves;
}

BotMove Bot::AnyOf(const std::vector<BotMove>& best) {
    return best[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(best.size())))];
}
