#pragma once
// One offered piece. It builds its blocks from a catalogue shape, shows them small in its tray slot
// and at board size while dragged, lifts them above the finger by the player's drag habit, and
// turns the player's touches into the class-wide piece events that the board handles. The fit test
// gives it its status and target placement.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/tween/tween.h"
#include "framework/class_event.h"
#include "puzzle/block_color_type.h"
#include "puzzle/block_group_data.h"
#include "puzzle/board_model.h"
#include "puzzle/group_status.h"
#include "puzzle/put_status.h"

namespace engine {
class SkeletonAnimation;
class Transform;
}  // namespace engine
class Block;
class Square;

class BlockGroup : public engine::Component, public engine::IColliderPointerHandler {
public:
    ENGINE_COMPONENT(BlockGroup)
    using GroupStatus = ::GroupStatus;

    // Tray and board layouts: half and full square spacing.
    static constexpr float SMALL_STEP = 0.37f;
    static constexpr float LARGE_STEP = 0.74f;
    static constexpr float SMALL_BLOCK_SCALE = 0.5f;
    static constexpr float LARGE_BLOCK_SCALE = 0.95f;
    static constexpr float FLY_BACK_SECONDS = 0.3f;
    static constexpr int DRAG_SPRITE_ORDER = 10;
    // The drag keeps the outer blocks' centres within 3.03 of the middle and the top one at most 3.5 high.
    static constexpr float CLAMP_HALF_WIDTH = 3.4f;
    static constexpr float CLAMP_TOP = 3.85f;
    static constexpr float CLAMP_BOTTOM = -10;

    static inline VexFramework::ClassEvent<BlockGroup*> GroupTouchedEvent;
    static inline VexFramework::ClassEvent<BlockGroup*> GroupDragEvent;
    static inline VexFramework::ClassEvent<BlockGroup*> GroupPutEvent;
    static inline VexFramework::ClassEvent<BlockGroup*, engine::Transform*, bool> GroupPutExtraEvent;

    // Lift configuration (settable on the template) and the lift in force during a touch.
    float upPos = 0;
    float upAddPos = 1;
    float upFactor = 0;
    float tempUpPos = 0;
    float tempUpAddPos = 0;
    float tempUpFactor = 0;

    std::vector<engine::Ref<Block>> cubes;  // in creation order: the shape's cells row by row
    BlockGroupData Data;
    GroupStatus Status = GroupStatus::Enable;
    // The placement the last fit test chose, one square per block in block order; empty for none.
    std::vector<engine::Ref<Square>> TargetSquares;
    PutStatus _putStatus = PutStatus::NoVaild;
    bool isDrag = false;
    bool isHint = false;
    engine::Ref<engine::SkeletonAnimation> vaildHint;    // child "VaildHint", optional
    engine::Ref<engine::SkeletonAnimation> noVaildHint;  // child "NoVaildHint", optional
    engine::Ref<engine::BoxCollider2D> blockGroupBox2D;

    void Awake() override;
    void Start() override;

    // Builds the blocks of a shape (small layout), then the tray shrink.
    void InitWithData(const BlockGroupData& data);
    void Smaller();
    void Larger();
    // Flies back to the tray slot in 0.3 s and switches to the small layout at once.
    void ResetPosition();
    // Boxes with a side of 4 show at 0.9 in the tray, a side of 5 at 0.75.
    void RefreshCubeScale();
    // Copies the lift configuration for the player's drag habit.
    void SetHandMode();
    // Every block has a square under it.
    bool EnablePut() const;
    void SetStatus(GroupStatus status);
    void SetOriginColor(BlockColorType color);
    void SetTargetColor(BlockColorType color);
    void SetCubeAlpha(float alpha);
    void SetCubeOrder(int order);
    void ShowThisBlockSelected(bool flag);
    void CloseHint();
    // _putStatus from the target: Vaild with one, NoVaild without.
    void UpdatePutStatus();
    bool HasTarget() const { return !TargetSquares.empty(); }
    // The blocks as a shape for the fit tests (made with the blocks).
    const PieceShape& Shape() const { return _shape; }

    // The lift added to the large layout's positions now.
    float Lift() const { return tempUpPos + tempUpAddPos * tempUpFactor - 0.35f; }
    // The lift the next drag step will use, judged from where the piece is now.
    float NextDragLift() const;
    // The lift a drag gives the piece with the finger `heightAboveSlot` above its tray slot.
    float DragLiftAt(float heightAboveSlot) const;
    // Where the finger must be for the dragged piece's middle to sit at `pieceCentre` (world).
    engine::Vec3 FingerFor(engine::Vec3 pieceCentre) const;
    // Lays the blocks out at board size as a drag at that height shows them (the tutorial's ghost).
    void ShowAsDragged(float heightAboveSlot);
    // The block's local position in each layout (cell (i, j) of a rows × columns box), without lift.
    static engine::Vec3 SmallPosition(int32_t i, int32_t j, int32_t rows, int32_t columns);
    static engine::Vec3 LargePosition(int32_t i, int32_t j, int32_t rows, int32_t columns);
    // The tray slot the piece sits in (its parent).
    engine::Transform* Slot() const;
    // The colour of the first block (the piece's colour).
    BlockColorType FirstColor() const;

    // Touch callbacks from the piece's touch area.
    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;

private:
    bool IsRegularDrag() const;
    // The lift's fixed part while pressed: a third of a square per row plus one for the offset drag.
    float PressLift() const;
    // The offset drag's factor for the piece's height above its slot (the last one outside 0 … 5).
    float OffsetFactor() const;
    void UpdateLift();
    // A dialog or the advertisement mask takes the touch away from the piece.
    bool TouchIsBlocked() const;
    engine::Tween _flyBack;
    PieceShape _shape;
};
