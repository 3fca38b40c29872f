#pragma once
// One cell of the board. It holds at most one block, shows the drop marker (shadow) while a dragged
// piece would land on it, and the highlight marker (selected) when it belongs to the one place
// where a piece fits. The clear counters say how many full lines of the last clear pass through it.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "puzzle/block_color_type.h"
#include "puzzle/block_type.h"

namespace engine {
class GameObject;
class BoxCollider2D;
}  // namespace engine
class Block;
class BlockCrush;
class GameField;

class Square : public engine::Component {
public:
    ENGINE_COMPONENT(Square)

    enum class SquareStatus : int32_t { Normal = 0, Course = 1 };

    struct SquareDelta {
        int32_t row = 0;
        int32_t col = 0;
        SquareDelta() = default;
        SquareDelta(int32_t r, int32_t c) : row(r), col(c) {}
        SquareDelta operator+(const SquareDelta& other) const { return {row + other.row, col + other.col}; }
        bool operator==(const SquareDelta&) const = default;
    };

    int32_t id = 0;
    SquareDelta Delta;
    engine::Ref<Block> block;
    // Markers: children named "Shadow" and "Selected", found when the square is created.
    engine::Ref<engine::GameObject> shadow;
    engine::Ref<engine::GameObject> selected;
    // Only its presence matters: a square without it never receives a block.
    engine::Ref<engine::GameObject> blockTemplate;
    int32_t preCrushCount = 0;
    int32_t preNormalCrushCount = 0;
    bool isColCrush = false;
    int32_t preCrushCountForAfterPut = 0;
    bool isCanPut = true;
    SquareStatus squareStatus = SquareStatus::Normal;
    // The board whose model this square keeps up to date (set when the board lays it out).
    engine::Ref<GameField> field;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Puts a block of that type and colour here: the square's own block when it has one, else one
    // from the pool. It scales in again either way.
    void SpwanBlock(BlockType blockType, BlockColorType blockColorType);
    void ShowShadow(bool isShow);
    // Showing replays the marker's pulse from the start. The colour is not used.
    void ShowSelected(bool isShow, BlockColorType blockColorType = BlockColorType::blue);
    Block* GetBlock() const;
    // Makes `b` (or nothing) this square's block; the board's model follows.
    void SetBlock(Block* b);
    // The block's type or mark changed: the board's model follows.
    void BlockChanged();
    // The point (pos.x, pos.y, 0) lies within the world bounds of the square's hit area.
    bool ContainPos(engine::Vec2 pos) const;
    // The world bounds of the hit area; false when the square has none.
    bool TouchBounds(engine::Rect& bounds) const;
    void ResetCrushStatus();
    void SetBlockPre(bool flag);
    bool IsPreCrushSquare() const;
    void SingleCrushTheSquare(BlockCrush* blockCrush);

private:
    engine::Ref<engine::BoxCollider2D> _collider;
};
