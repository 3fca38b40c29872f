#pragma once
// A simulated player: given the offered pieces and the board, it picks one piece and the anchor
// where it lands. Moves come only from the board's own fit test (BoardModel::ForEachAnchor), so
// every move is one the game accepts. Ties are broken with the engine's generator of the thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "puzzle/board_model.h"

struct BotMove {
    size_t piece = 0;    // index into the offered pieces
    int32_t anchor = 0;  // the square of the shape's top-left cell
};

class Bot {
public:
    static constexpr const char* NAMES = "random, greedy, lookahead";

    virtual ~Bot() = default;
    // A fitting move, or none when no offered piece fits anywhere.
    virtual std::optional<BotMove> Choose(const std::vector<PieceShape>& tray, SquareSet filled) = 0;

    // The bot of that name, or nullptr.
    static std::unique_ptr<Bot> Make(std::string_view name);

protected:
    // Every fitting move, piece by piece and anchors in id order.
    static std::vector<BotMove> Moves(const std::vector<PieceShape>& tray, SquareSet filled);
    // One of `best` (not empty) at random.
    static BotMove AnyOf(const std::vector<BotMove>& best);
};
