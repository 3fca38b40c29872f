/*
 * Simulates a game from its first deal to its end and returns the record. Play seeds the generator
 * and hands a fresh record to Game, whose Run loop goes through fit test, bot move and drop, and
 * deals again when the tray is empty. Deal and Drop update the record as they change the tray and
 * the board, so its counts follow the play.
 */
#include "tools/balance_sim/sim_game.h"

#include <algorithm>
#include <string>

#include "engine/core/random.h"
#include "engine/core/saturating.h"
#include "puzzle/deal_rules.h"
#include "rewards/revival_border_ui.h"
#include "tools/balance_sim/sim_board.h"

namespace {

// Keeps references to its arguments, so they have to outlive it; one object plays one game.
class Game {
public:
    Game(const SimConfig& config, Bot& bot, const SimGameOptions& options, GameRecord& record)
        : _config(config), _bot(bot), _options(options), _r(record) {}

    void Run(const SimGame::Observer& observer) {
        Deal(DealRules::DrawNormal(*_config.catalogue, *_config.difficulty, _difficult, _filled), "normal");
        while (true) {
            // Revive runs when nothing fits and may replace the tray. The cap is tested after it,
            // so a game lost exactly at the drop limit is not marked as capped.
            if (!AnyFits() && !Revive()) break;
            if (_r.drops >= _options.maxDrops) {
                _r.capped = true;
                break;
            }
            // Built in tray order, so the bot's piece index serves both lists.
            std::vector<PieceShape> shapes;
            for (const BlockGroupData& d : _tray) shapes.push_back(PieceShape::Of(d));
            const std::optional<BotMove> move = _bot.Choose(shapes, _filled);
            if (!move) break;  // cannot happen while a piece fits; a bot fault ends the game
            if (observer) observer(_tray, _filled, *move);
            Drop(shapes[move->piece], *move);
            if (_tray.empty()) {
                if (DealRules::DealEasier(_config.Cycle(), _difficult))
                    Deal({DealRules::DrawEasier(_config.catalogue->GetRefreshGroup(), _filled), false}, "easier");
                else
                    Deal(DealRules::DrawNormal(*_config.catalogue, *_config.difficulty, _difficult, _filled),
                         "normal");
            }
        }
        _r.endDifficultScore = _difficult;
    }

private:
    bool AnyFits() const {
        return std::any_of(_tray.begin(), _tray.end(),
                           [this](const BlockGroupData& d) { return DealRules::FitsSomewhere(d, _filled); });
    }

    // The end-of-game decision: the one revival when the thresholds are met, else the end.
    bool Revive() {
        const ReliveLimit& limit = _config.settings->reliveLimit;
        const double sceneTime = _options.sceneSecondsAtStart + _r.seconds;
        if (_lost) return false;
        // Set even when no revival follows, so the figures of the first loss are written once.
        _lost = true;
        _r.scoreAtFirstLoss = _r.score;
        _r.reachedScore = _r.score >= limit.score;
        _r.reachedTime = static_cast<float>(sceneTime) >= static_cast<float>(limit.gameTime);
        if (!_r.reachedScore || !_r.reachedTime) return false;
        _r.revived = true;
        // Dealt before the difficulty is lowered, so the revival's deal row still shows the
        // difficulty score at the loss.
        Deal({DealRules::DrawEasier(_config.catalogue->GetRevivalGroup(), _filled), false}, "revival");
        _difficult = RevivalBorderUI::LoweredDifficulty(_difficult, _config.Cycle());
        // Nothing tests the revival's pieces for the end of the game: with none fitting, the game
        // would wait for the player's refresh; the simulated player has none, so the game ends.
        return AnyFits();
    }

    void Deal(DealRules::NormalDeal deal, const char* kind) {
        _tray = std::move(deal.shapes);
        DealRecord row;
        row.deal = _r.deals++;
        row.drop = _r.drops;
        row.kind = kind;
        row.difficultScore = _difficult;
        // A score of 250 in a cycle of 100 is at position 50; SimConfig::Load refuses a cycle of 0
        // or less, so the division is defined.
        row.cyclePosition = _difficult % _config.Cycle();
        row.rescued = deal.rescued;
        for (const BlockGroupData& d : _tray) {
            if (!row.shapes.empty()) row.shapes += ';';
            row.shapes += std::to_string(d.id);
            if (DealRules::FitsSomewhere(d, _filled)) ++row.fitting;
        }
        if (row.kind == "easier") ++_r.easierDeals;
        if (deal.rescued) ++_r.rescues;
        _r.dealRows.push_back(std::move(row));
    }

    void Drop(const PieceShape& shape, const BotMove& move) {
        const SimBoard::Drop drop = SimBoard::Place(_filled, shape, move.anchor);
        // Needs the piece's block count, so it comes before the erase below takes the piece out of
        // the tray.
        const int32_t points = DealRules::PlacementScore(_tray[move.piece].BlockCount(), drop.lines);
        _filled = drop.after;
        _tray.erase(_tray.begin() + static_cast<std::ptrdiff_t>(move.piece));
        _r.score = engine::SaturatingAdd(_r.score, points);
        // Grows by the same points as the score, but a revival changes this one alone.
        _difficult = engine::SaturatingAdd(_difficult, points);
        _r.lines += drop.lines;
        // A drop of 5 lines is counted in slot 4, with those of exactly 4.
        ++_r.dropsByLines[static_cast<size_t>(std::min(drop.lines, 4))];
        ++_r.drops;
        _r.seconds += _options.secondsPerDrop;
    }

    const SimConfig& _config;
    Bot& _bot;
    const SimGameOptions& _options;
    GameRecord& _r;
    SquareSet _filled;
    std::vector<BlockGroupData> _tray;
    int32_t _difficult = 0;
    bool _lost = false;
};

}  // namespace

GameRecord SimGame::Play(const SimConfig& config, Bot& bot, uint64_t seed, const SimGameOptions& options,
                         const Observer& observer) {
    // The deals and the bot's tie-breaks draw from this one stream, so with the same seed two bots
    // can be dealt different pieces.
    engine::Random::InitState(seed);
    GameRecord record;
    record.seed = seed;
    Game(config, bot, options, record).Run(observer);
    return record;
}
