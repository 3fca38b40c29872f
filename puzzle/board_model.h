#pragma once
// The board as plain data: 81 squares with ids row × 9 + column (row 0 at the top, column 0 at the
// left), sets of squares as a portable bit set, a piece's shape as a mask with the anchors where it
// fits, full rows and columns, and where each square sits on the board. No engine object in it:
// GameField keeps one up to date as blocks come and go, and the harness, the tutorial and the tests
// read its geometry instead of repeating it.

#include <array>
#include <bit>
#include <cstdint>

#include "engine/core/math.h"

class BlockGroupData;

// A set of squares: bit `id` for square `id`, in two words (ids 0–63 and 64–80).
class SquareSet {
public:
    static constexpr int32_t SIZE = 81;

    constexpr SquareSet() = default;
    static constexpr SquareSet Of(int32_t id) {
        SquareSet s;
        s.Set(id);
        return s;
    }
    static constexpr SquareSet All() { return ~SquareSet(); }

    // Ids outside 0–80 are never in a set.
    constexpr bool Test(int32_t id) const {
        if (id < 0 || id >= SIZE) return false;
        return id < 64 ? (_low >> id) & 1 : (_high >> (id - 64)) & 1;
    }
    constexpr void Set(int32_t id, bool on = true) {
        if (id < 0 || id >= SIZE) return;
        uint64_t& word = id < 64 ? _low : _high;
        const uint64_t bit = uint64_t(1) << (id & 63);
        word = on ? word | bit : word & ~bit;
    }
    constexpr bool Any() const { return (_low | _high) != 0; }
    constexpr bool None() const { return !Any(); }
    constexpr int32_t Count() const { return std::popcount(_low) + std::popcount(_high); }
    constexpr bool Intersects(SquareSet o) const { return ((_low & o._low) | (_high & o._high)) != 0; }
    constexpr bool Contains(SquareSet o) const { return (o & ~*this).None(); }

    // The set moved `n` ids further (0 ≤ n ≤ 80); ids past 80 fall off.
    constexpr SquareSet ShiftedBy(int32_t n) const {
        SquareSet s;
        if (n <= 0) return n == 0 ? *this : s;
        if (n >= 64) {
            s._high = _low << (n - 64);
        } else {
            s._low = _low << n;
            s._high = (_high << n) | (_low >> (64 - n));
        }
        s._high &= HIGH_MASK;
        return s;
    }

    // Calls f(id) for every id in the set, in increasing order.
    template <class F>
    constexpr void ForEach(F f) const {
        for (uint64_t w = _low; w; w &= w - 1) f(static_cast<int32_t>(std::countr_zero(w)));
        for (uint64_t w = _high; w; w &= w - 1) f(static_cast<int32_t>(64 + std::countr_zero(w)));
    }

    friend constexpr SquareSet operator|(SquareSet a, SquareSet b) { return {a._low | b._low, a._high | b._high}; }
    friend constexpr SquareSet operator&(SquareSet a, SquareSet b) { return {a._low & b._low, a._high & b._high}; }
    constexpr SquareSet operator~() const { return {~_low, ~_high & HIGH_MASK}; }
    constexpr SquareSet& operator|=(SquareSet o) { return *this = *this | o; }
    constexpr SquareSet& operator&=(SquareSet o) { return *this = *this & o; }
    constexpr bool operator==(const SquareSet&) const = default;

private:
    static constexpr uint64_t HIGH_MASK = (uint64_t(1) << (SIZE - 64)) - 1;
    constexpr SquareSet(uint64_t low, uint64_t high) : _low(low), _high(high) {}

    uint64_t _low = 0;
    uint64_t _high = 0;
};

// A piece's blocks with the top-left cell of its box on square 0: cell (i, j) is square i × 9 + j,
// so the anchor square a (the box's top-left cell) moves them by a. Anchors stay within the box's
// reach, so no block wraps into the next row.
struct PieceShape {
    SquareSet cells;
    int32_t rows = 0;
    int32_t columns = 0;

    // The shape of a catalogue entry (its 1 cells).
    static PieceShape Of(const BlockGroupData& data);
    // Adds cell (i, j) of the box; cells outside the box are left out.
    void Add(int32_t i, int32_t j);
    bool Empty() const { return cells.None(); }
};

namespace board_detail {
// The nine rows, then the nine columns.
constexpr std::array<SquareSet, 18> MakeLines() {
    std::array<SquareSet, 18> lines{};
    for (int32_t r = 0; r < 9; ++r)
        for (int32_t c = 0; c < 9; ++c) {
            lines[static_cast<size_t>(r)].Set(r * 9 + c);
            lines[static_cast<size_t>(9 + c)].Set(r * 9 + c);
        }
    return lines;
}
inline constexpr std::array<SquareSet, 18> LINES = MakeLines();
}  // namespace board_detail

class BoardModel {
public:
    static constexpr int32_t ROWS = 9;
    static constexpr int32_t COLUMNS = 9;
    static constexpr int32_t SQUARE_COUNT = ROWS * COLUMNS;
    static constexpr float SPACING = 0.74f;
    static constexpr float EDGE = 2.96f;  // centre of the outer squares, from the middle

    static constexpr int32_t SquareId(int32_t row, int32_t column) { return row * COLUMNS + column; }
    static constexpr int32_t RowOf(int32_t id) { return id / COLUMNS; }
    static constexpr int32_t ColumnOf(int32_t id) { return id % COLUMNS; }
    static constexpr bool IsSquare(int32_t id) { return id >= 0 && id < SQUARE_COUNT; }
    static constexpr bool IsSquare(int32_t row, int32_t column) {
        return row >= 0 && row < ROWS && column >= 0 && column < COLUMNS;
    }
    // Where the centre of square (row, column) sits, from the middle of the board.
    static constexpr engine::Vec3 SquarePosition(int32_t row, int32_t column) {
        return {column * SPACING - EDGE, EDGE - row * SPACING, 0};
    }
    static constexpr engine::Vec3 SquarePosition(int32_t id) { return SquarePosition(RowOf(id), ColumnOf(id)); }
    static constexpr SquareSet Row(int32_t row) { return board_detail::LINES[static_cast<size_t>(row)]; }
    static constexpr SquareSet Column(int32_t column) { return board_detail::LINES[static_cast<size_t>(ROWS + column)]; }

    // A model of a board none of whose squares exists yet.
    static BoardModel Unbuilt() {
        BoardModel model;
        model._present = SquareSet();
        return model;
    }

    // --- what the board holds, kept up to date by its squares ---
    // A block lands on square `id`; `countsTowardsLine` says whether it can complete a line.
    void Place(int32_t id, bool countsTowardsLine);
    void Remove(int32_t id);
    // The block on square `id` is (or is no longer) about to vanish.
    void Mark(int32_t id, bool marked);
    // Square `id` exists (or is gone): a missing square is never free.
    void SetPresent(int32_t id, bool present);
    SquareSet Occupied() const { return _occupied; }
    SquareSet Counting() const { return _counting; }
    SquareSet Marked() const { return _marked; }
    // The squares a piece cannot take in the fit tests: a block that stays, or no square at all.
    SquareSet Taken() const { return (_occupied & ~_marked) | ~_present; }

    // --- placement and lines ---
    // Calls f(anchor) for every anchor square where `shape` takes no square of `taken`, in id order,
    // until f returns false. Returns whether it was stopped. An empty shape fits nowhere.
    template <class F>
    static bool ForEachAnchor(const PieceShape& shape, SquareSet taken, F f) {
        if (shape.Empty()) return false;
        for (int32_t r = 0; r <= ROWS - shape.rows; ++r)
            for (int32_t c = 0; c <= COLUMNS - shape.columns; ++c) {
                const int32_t anchor = SquareId(r, c);
                if (!shape.cells.ShiftedBy(anchor).Intersects(taken) && !f(anchor)) return true;
            }
        return false;
    }
    // Some anchor takes no square of `taken`.
    static bool Fits(const PieceShape& shape, SquareSet taken) {
        return ForEachAnchor(shape, taken, [](int32_t) { return false; });
    }
    // Rows (bit r) and columns (bit c) whose nine squares are all in `filled`.
    static uint16_t FullRows(SquareSet filled);
    static uint16_t FullColumns(SquareSet filled);

private:

    SquareSet _occupied;
    SquareSet _counting;
    SquareSet _marked;
    SquareSet _present = SquareSet::All();
};
