/*
 * Holds one cell's block, mirrors its presence, type and clear mark in the board's model, and
 * switches the cell's two markers. SetBlock and SpwanBlock end in BlockChanged, which writes the
 * model's entry from the block; SetBlockPre passes on the mark alone. The model is reached through
 * `field`, so a square without a board still holds its block but mirrors nothing.
 */
#include "puzzle/square.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider_2d.h"
#include "framework/pool_manager.h"
#include "puzzle/block.h"
#include "puzzle/game_field.h"
#include "puzzle/marker_pulse.h"

void Square::Awake() {
    if (engine::Transform* t = GetTransform()->Find("Shadow")) shadow = t->GetGameObject();
    if (engine::Transform* t = GetTransform()->Find("Selected")) selected = t->GetGameObject();
}

void Square::Start() { _collider = GetComponent<engine::BoxCollider2D>(); }

void Square::OnDestroy() {
    // The board may be destroyed before its squares, and then there is no model left to tell.
    if (GameField* board = field.Get()) board->Model().SetPresent(id, false);
}

void Square::SetBlock(Block* b) {
    block = b;
    BlockChanged();
}

// Reads the block afresh instead of being told what changed, so one call covers a new block, a new
// type, a new mark or an emptied square.
void Square::BlockChanged() {
    GameField* board = field.Get();
    if (!board) return;
    BoardModel& model = board->Model();
    if (const Block* b = block.Get()) {
        model.Place(id, CountsTowardsLine(b->blockType));
        model.Mark(id, b->isPreCrush);
    } else {
        model.Remove(id);
    }
}

void Square::SpwanBlock(BlockType blockType, BlockColorType blockColorType) {
    if (!blockTemplate) return;
    Block* b = block.Get();
    if (!b) {
        VexFramework::PoolManager* pool = VexFramework::PoolManager::Instance();
        b = pool ? pool->CreateObject<Block>(Block::POOL_NAME, GetTransform()) : nullptr;
        if (!b) return;
    }
    // A block that is reused, the square's own or a pooled one, can carry the parent, pose and
    // mark of its last use, so all of them are set again.
    engine::Transform* t = b->GetTransform();
    t->SetParent(GetTransform(), false);
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalRotation(0);
    t->SetLocalScale({0, 0, 0});
    b->ParentSquare = this;
    b->isPreCrush = false;
    b->SetStatus(GroupStatus::Enable);
    b->SetCrushEffectOrder(1);
    b->Init();
    b->SetBlockType(blockType, true);
    b->SetOriginColor(blockColorType);
    // Comes last because BlockChanged reads the type and the mark set above; called earlier, it
    // could enter the block under its old type.
    SetBlock(b);
}

void Square::ShowShadow(bool isShow) {
    if (engine::GameObject* marker = shadow.Get()) marker->SetActive(isShow);
}

void Square::ShowSelected(bool isShow, BlockColorType /*blockColorType*/) {
    engine::GameObject* marker = selected.Get();
    if (!marker) return;
    // Activated before the replay: a marker that wakes only now records its resting scale in
    // Awake, and Replay starts from that scale.
    marker->SetActive(isShow);
    if (!isShow) return;
    if (auto* pulse = marker->GetComponent<MarkerPulse>()) pulse->Replay();
}

Block* Square::GetBlock() const { return block.Get(); }

bool Square::ContainPos(engine::Vec2 pos) const {
    engine::Rect bounds;
    return TouchBounds(bounds) && bounds.Contains(pos);
}

bool Square::TouchBounds(engine::Rect& bounds) const {
    const engine::BoxCollider2D* collider = _collider.Get();
    if (!collider) collider = GetComponent<engine::BoxCollider2D>();  // asked before the first start
    if (!collider) return false;
    bounds = collider->WorldBounds();
    return true;
}

// The mark goes through SetBlockPre so that block and model agree; the counters belong to the
// square and are cleared even when it is empty.
void Square::ResetCrushStatus() {
    SetBlockPre(false);
    preCrushCount = 0;
    preNormalCrushCount = 0;
    preCrushCountForAfterPut = 0;
    isColCrush = false;
}

void Square::SetBlockPre(bool flag) {
    Block* b = block.Get();
    // An empty square has no mark to change, and the model is not touched either.
    if (!b) return;
    b->isPreCrush = flag;
    if (GameField* board = field.Get()) board->Model().Mark(id, flag);
}

bool Square::IsPreCrushSquare() const {
    const Block* b = block.Get();
    return b && b->isPreCrush;
}

void Square::SingleCrushTheSquare(BlockCrush* /*blockCrush*/) {
    if (Block* b = block.Get()) b->Crush();
}
