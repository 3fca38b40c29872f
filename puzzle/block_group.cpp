/*
 * Builds a piece from pooled blocks and runs its drag from press to release. Each block gets two
 * layouts, a small one for the slot and a large one for the drag, and the drag adds a lift so that
 * the finger doesn't cover the piece. The piece doesn't pick squares here: it raises events as it
 * moves, and on release EnablePut checks that every block has a ParentSquare. If so, the put event
 * hands the piece to the board; otherwise ResetPosition shrinks it and flies it back. OnMouseUp
 * then refreshes the hints and clears the preview marks on the board.
 */
#include "puzzle/block_group.h"

#include <algorithm>

#include "engine/animation/skeleton_animation.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_system.h"
#include "framework/dialog_manager.h"
#include "framework/pool_manager.h"
#include "common/game_session.h"
#include "player/user_game_data_manager.h"
#include "puzzle/block.h"
#include "puzzle/game_field.h"
#include "puzzle/i_board_course.h"
#include "puzzle/square.h"
#include "services/ad_mask.h"
#include "services/sound_manager.h"

namespace {

// The first-placement tutorial is running now.
IBoardCourse* RunningFirstPutCourse() {
    IBoardCourse* course = IBoardCourse::inst.Get();
    return course && course->IsOnCourse(CourseType::FirstPut) ? course : nullptr;
}

}  // namespace

void BlockGroup::Awake() {
    blockGroupBox2D = GetComponent<engine::BoxCollider2D>();
    if (engine::Transform* t = GetTransform()->Find("VaildHint"))
        vaildHint = t->GetGameObject()->GetComponent<engine::SkeletonAnimation>();
    if (engine::Transform* t = GetTransform()->Find("NoVaildHint"))
        noVaildHint = t->GetGameObject()->GetComponent<engine::SkeletonAnimation>();
}

void BlockGroup::Start() { SetHandMode(); }

// Centres the shape on the piece's origin, with row 0 at the top since y falls as i grows. Three
// columns land at -1, 0 and 1 steps; two land half a step to either side.
engine::Vec3 BlockGroup::SmallPosition(int32_t i, int32_t j, int32_t rows, int32_t columns) {
    return {j * SMALL_STEP - (columns - 1) * (SMALL_STEP / 2), (rows - 1) * (SMALL_STEP / 2) - i * SMALL_STEP, 0};
}

// The same centring with the drag's wider step; the slightly negative z brings the blocks a little
// nearer the camera.
engine::Vec3 BlockGroup::LargePosition(int32_t i, int32_t j, int32_t rows, int32_t columns) {
    return {j * LARGE_STEP - (columns - 1) * (LARGE_STEP / 2), (rows - 1) * (LARGE_STEP / 2) - i * LARGE_STEP, -0.01f};
}

// Appends to cubes without clearing it, so call it once per piece; a second call would add another
// set of blocks. Without a pool the piece stays empty and can't be put.
void BlockGroup::InitWithData(const BlockGroupData& data) {
    Data = data;
    VexFramework::PoolManager* pool = VexFramework::PoolManager::Instance();
    for (int32_t i = 0; i < data.row; ++i)
        for (int32_t j = 0; j < data.column; ++j) {
            if (!data.IsBlock(i, j)) continue;
            Block* block = pool ? pool->CreateObject<Block>(Block::POOL_NAME, GetTransform()) : nullptr;
            if (!block) continue;
            engine::Transform* t = block->GetTransform();
            t->SetParent(GetTransform(), false);
            block->SmallPos = SmallPosition(i, j, data.row, data.column);
            block->LargePos = LargePosition(i, j, data.row, data.column);
            t->SetLocalPosition(block->SmallPos);
            t->SetLocalRotation(0);
            t->SetLocalScale({SMALL_BLOCK_SCALE, SMALL_BLOCK_SCALE, 0});
            block->Delta = {i, j};
            block->ParentSquare = nullptr;
            // A block back from the pool may still carry the marks and look of its last trip.
            block->isPreCrush = false;
            block->SetStatus(GroupStatus::Enable);
            block->SetSpriteOrder(0);
            block->SetBlockType(BlockType::Normal, true);
            cubes.push_back(block);
        }
    // Built from the blocks actually made, not from the data, so a cell whose block could not be
    // created is absent from the shape too.
    _shape = PieceShape{{}, data.row, data.column};
    for (const auto& ref : cubes) _shape.Add(ref->Delta.row, ref->Delta.col);
    RefreshCubeScale();
}

// The test for 5 comes last and wins: a 4 by 5 piece first gets 0.9, then 0.75. Smaller sizes
// leave the scale untouched, which is why Smaller sets it to one beforehand.
void BlockGroup::RefreshCubeScale() {
    engine::Transform* t = GetTransform();
    if (Data.row == 4 || Data.column == 4) t->SetLocalScale({0.9f, 0.9f, 1});
    if (Data.row == 5 || Data.column == 5) t->SetLocalScale({0.75f, 0.75f, 1});
}

void BlockGroup::Smaller() {
    GetTransform()->SetLocalScale(engine::Vec3::One());
    for (const auto& ref : cubes)
        if (Block* block = ref.Get()) {
            block->GetTransform()->SetLocalScale({SMALL_BLOCK_SCALE, SMALL_BLOCK_SCALE, 0});
            block->GetTransform()->SetLocalPosition(block->SmallPos);
        }
    RefreshCubeScale();
}

// Drops the reduction for long pieces, so all of them are dragged at full scale. The lift goes
// into the blocks' local positions, and the piece's own position stays free to follow the finger.
void BlockGroup::Larger() {
    GetTransform()->SetLocalScale(engine::Vec3::One());
    const float lift = Lift();
    for (const auto& ref : cubes)
        if (Block* block = ref.Get()) {
            block->GetTransform()->SetLocalScale({LARGE_BLOCK_SCALE, LARGE_BLOCK_SCALE, 0});
            engine::Vec3 position = block->LargePos;
            position.y += lift;
            block->GetTransform()->SetLocalPosition(position);
        }
}

void BlockGroup::ResetPosition() {
    // An older flight is stopped first, so that two tweens never move the piece at once. The
    // target is local zero, the centre of the slot that is its parent.
    _flyBack.Kill();
    _flyBack = engine::Tweens::MoveLocal(GetTransform(), {0, 0, 0}, FLY_BACK_SECONDS);
    Smaller();
}

bool BlockGroup::IsRegularDrag() const {
    UserGameDataManager* profile = UserGameDataManager::Instance();
    return profile && profile->data.operationHabit != 0;
}

// Runs at every press as well as at the start, so a changed drag setting counts from the next
// press.
void BlockGroup::SetHandMode() {
    if (IsRegularDrag()) {
        tempUpPos = 0;
        tempUpAddPos = 0;
        tempUpFactor = 0;
    } else {
        tempUpPos = upPos;
        tempUpAddPos = upAddPos;
        tempUpFactor = upFactor;
    }
}

float BlockGroup::OffsetFactor() const {
    // The higher the piece is dragged above its slot, the further it floats above the finger.
    const float height = GetTransform()->LocalPosition().y;
    // A height of 1.75 gives 0.5. At 0 or below, and from 5 up, the last stored factor holds, so
    // the piece doesn't jump when it leaves the range.
    return height > 0 && height < 5 ? height / 3.5f : tempUpFactor;
}

// In offset drag only the factor changes from step to step; the base lift stays as the press set
// it.
void BlockGroup::UpdateLift() {
    if (IsRegularDrag()) {
        tempUpPos = 0.35f;
        tempUpAddPos = 0;
        tempUpFactor = 0;
        return;
    }
    tempUpFactor = OffsetFactor();
}

// In offset drag taller pieces rise more: two rows give 1.6, three give 1.9.
float BlockGroup::PressLift() const { return IsRegularDrag() ? 0.35f : Data.row * 0.3f + 1; }

// Predicts the drag's lift for a given height without reading or changing the current drag's
// values. Two rows at height 1.75 give 1.6 + 0.5 * upAddPos - 0.35. Regular drag returns 0 because
// its constant 0.35 and the 0.35 taken off cancel out.
float BlockGroup::DragLiftAt(float heightAboveSlot) const {
    if (IsRegularDrag()) return 0;
    // As OffsetFactor, without a previous drag to fall back on past its range.
    const float factor = std::clamp(heightAboveSlot, 0.0f, 5.0f) / 3.5f;
    return PressLift() + upAddPos * factor - 0.35f;
}

// Works the drag backwards: finds where the finger must be for the lifted piece to be centred on
// pieceCentre. The lift itself depends on the finger's height, so the answer is approached by
// repetition.
engine::Vec3 BlockGroup::FingerFor(engine::Vec3 pieceCentre) const {
    const engine::Transform* slot = Slot();
    const float slotY = slot ? slot->Position().y : GetTransform()->Position().y;
    // The lift grows by under a third of the finger's rise, so this settles within a few steps.
    float y = pieceCentre.y;
    // Each round cuts the error to less than a third, so twelve leave under 1/500000 of the first
    // one. In regular drag the lift is 0 and the first round is already exact.
    for (int i = 0; i < 12; ++i) y = pieceCentre.y - DragLiftAt(y - slotY);
    return {pieceCentre.x, y, pieceCentre.z};
}

// Poses the piece as a drag at this height would, with no finger involved. The lift values are set
// before Larger, as in a press or a drag step, and they overwrite those of the last drag.
void BlockGroup::ShowAsDragged(float heightAboveSlot) {
    tempUpPos = PressLift();
    tempUpAddPos = IsRegularDrag() ? 0 : upAddPos;
    tempUpFactor = IsRegularDrag() ? 0 : std::clamp(heightAboveSlot, 0.0f, 5.0f) / 3.5f;
    Larger();
}

float BlockGroup::NextDragLift() const {
    if (IsRegularDrag()) return 0;
    return tempUpPos + tempUpAddPos * OffsetFactor() - 0.35f;
}

bool BlockGroup::EnablePut() const {
    // Needed because all_of is true for an empty range, which would let a piece without blocks be
    // put.
    if (cubes.empty()) return false;
    return std::all_of(cubes.begin(), cubes.end(), [](const engine::Ref<Block>& ref) {
        const Block* block = ref.Get();
        return block && block->ParentSquare;
    });
}

void BlockGroup::SetStatus(GroupStatus status) {
    Status = status;
    for (const auto& ref : cubes)
        if (Block* block = ref.Get()) block->SetStatus(status);
}

void BlockGroup::SetOriginColor(BlockColorType color) {
    for (const auto& ref : cubes)
        if (Block* block = ref.Get()) block->SetOriginColor(color);
}

void BlockGroup::SetTargetColor(BlockColorType color) {
    for (const auto& ref : cubes)
        if (Block* block = ref.Get()) block->SetCubeColor(color);
}

void BlockGroup::SetCubeAlpha(float alpha) {
    // Writes white with the given alpha, so any other tint on the renderer is lost.
    for (const auto& ref : cubes)
        if (Block* block = ref.Get())
            if (engine::SpriteRenderer* renderer = block->spRenderer.Get()) renderer->color = {1, 1, 1, alpha};
}

void BlockGroup::SetCubeOrder(int order) {
    for (const auto& ref : cubes)
        if (Block* block = ref.Get()) block->SetSpriteOrder(order);
}

void BlockGroup::ShowThisBlockSelected(bool flag) {
    for (const auto& ref : TargetSquares)
        if (Square* square = ref.Get()) square->ShowSelected(flag, FirstColor());
}

void BlockGroup::CloseHint() {
    if (engine::SkeletonAnimation* hint = vaildHint.Get()) hint->GetGameObject()->SetActive(false);
    if (engine::SkeletonAnimation* hint = noVaildHint.Get()) hint->GetGameObject()->SetActive(false);
}

void BlockGroup::UpdatePutStatus() { _putStatus = HasTarget() ? PutStatus::Vaild : PutStatus::NoVaild; }

engine::Transform* BlockGroup::Slot() const { return GetTransform()->Parent(); }

// The shown colour, not the given one, so a repainted piece reports its preview colour; blue
// stands in when there is no first block.
BlockColorType BlockGroup::FirstColor() const {
    const Block* first = cubes.empty() ? nullptr : cubes.front().Get();
    return first ? first->blockColorType : BlockColorType::blue;
}

bool BlockGroup::TouchIsBlocked() const {
    // Asked on every drag step: a manager not made yet shows no dialog (Instance would make one).
    VexFramework::DialogManager* dialogs = VexFramework::DialogManager::inst.Get();
    return (dialogs && dialogs->IsShowing()) || AdMask::isMasking;
}

void BlockGroup::OnMouseDown() {
    if (engine::UiSystem::IsPointerOverUI() || !GameSession::IsGameing()) return;
    // A fly-back still running stops at its start; the first drag step moves the piece to the finger.
    _flyBack.Rewind();
    // Without this the flight would go on pulling the piece towards its slot during the drag. It
    // has to follow Rewind, which needs the tween still alive.
    _flyBack.Kill();
    SoundManager::Play(SoundType::game_puzzlesCatch);
    SetHandMode();
    // Replaces the base lift that SetHandMode has just loaded, so it has to come after that call.
    tempUpPos = PressLift();
    Larger();
    GroupTouchedEvent.Raise(this);
    isDrag = true;
    if (IBoardCourse* course = RunningFirstPutCourse()) course->CloseCourse();
}

void BlockGroup::OnMouseDrag() {
    // Tested on every step, so a dialog or ad mask that opens during a drag sends the piece back
    // to its slot.
    if (TouchIsBlocked()) {
        ResetPosition();
        return;
    }
    if (!GameSession::IsGameing() || !isDrag) return;
    SetCubeAlpha(1);
    UpdateLift();
    Larger();
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    const engine::Vec3 touch = camera->ScreenToWorldPoint(engine::Input::PointerPosition());
    // The wider the piece, the less room its centre gets: three columns take three small steps off
    // each side.
    const float halfWidth = CLAMP_HALF_WIDTH - Data.column * SMALL_STEP;
    // The blocks float above the piece's position, so the limit comes down by the lift and by the
    // rows above the first: four rows take off three steps. The clamp constants must leave
    // halfWidth at 0 or more and top no lower than CLAMP_BOTTOM even for the largest piece, as
    // std::clamp requires ordered bounds.
    const float top = CLAMP_TOP - (tempUpPos + Data.row * SMALL_STEP + tempUpAddPos * tempUpFactor - SMALL_STEP);
    GetTransform()->SetPosition({std::clamp(touch.x, -halfWidth, halfWidth), std::clamp(touch.y, CLAMP_BOTTOM, top), 0});
    // Raised after the move, so that listeners see the piece where this step put it.
    GroupDragEvent.Raise(this);
}

void BlockGroup::OnMouseUp() {
    if (TouchIsBlocked()) {
        ResetPosition();
        return;
    }
    if (!GameSession::IsGameing()) return;
    SetCubeAlpha(1);
    SetCubeOrder(0);
    if (!EnablePut()) {
        if (IBoardCourse* course = RunningFirstPutCourse()) course->CheckCourse(false);
        ResetPosition();
        GroupPutExtraEvent.Raise(this, Slot(), false);
    } else {
        SoundManager::Play(SoundType::game_puzzlesPut);
        GroupPutEvent.Raise(this);  // the board takes the blocks and destroys this piece's object
    }
    isDrag = false;
    GameField* field = GameField::inst.Get();
    if (field) {
        // Done after a failed drop as well as a good one, and for every piece, since a changed
        // board can alter which of them still fit.
        for (const auto& ref : field->_cubeGroups)
            if (BlockGroup* group = ref.Get()) {
                group->CloseHint();
                group->UpdatePutStatus();
            }
        // Only the first piece flagged as a hint gets its target squares lit; the break leaves any
        // later one unlit.
        for (const auto& ref : field->_cubeGroups)
            if (BlockGroup* group = ref.Get(); group && group->isHint) {
                group->ShowThisBlockSelected(true);
                break;
            }
        // Ends the drag's preview on the board: blocks shown bright return to the normal material,
        // and each square's count starts from 0 for the next drag.
        for (const auto& ref : field->_squares)
            if (Square* square = ref.Get()) {
                if (Block* block = square->GetBlock()) block->SetStatus(GroupStatus::Enable);
                square->preCrushCountForAfterPut = 0;
            }
    }
    tempUpFactor = 0;
}
