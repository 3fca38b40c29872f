/*
 * Carries one cube through its trip out of the pool: placed on a square, repainted during
 * previews, then cleared and recycled. Sprite and material change separately: the colour setters
 * choose the sprite, while SetStatus and ShowPreCrush choose the material. ParentSquare links the
 * cube to the board and has to be set before Init, PutDown and Crush for them to reach the square.
 * Crush ends the trip, and isCrushToNull then turns away further calls until OnEnable clears it.
 */
#include "puzzle/block.h"

#include "engine/animation/particle_system.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "engine/render/sprite_renderer.h"
#include "framework/pool_manager.h"
#include "puzzle/square.h"

void Block::Awake() {
    spRenderer = GetComponent<engine::SpriteRenderer>();
    if (engine::Transform* effect = GetTransform()->Find("CrushEffect"))
        crushEffect = effect->GetGameObject()->GetComponent<engine::SkeletonAnimation>();
}

void Block::Init() {
    CrushUnit::Init();
    engine::Transform* transform = GetTransform();
    engine::Vec3 position = transform->Position();
    // The step is relative to the current position, so each call of Init moves the block one more
    // unit.
    position.z -= 1;
    transform->SetPosition(position);
    if (Square* square = ParentSquare.Get()) Index = square->id;
}

void Block::Crush() {
    if (isCrushToNull) return;
    Square* square = ParentSquare.Get();
    if (blockType == BlockType::Normal && square) {
        // The burst belongs to the square, so it plays on after the block is back in the pool.
        if (engine::GameObject* source = ParticleTemplateFor(blockColorType)) {
            engine::GameObject* burst = engine::Instantiate(source, square->GetTransform());
            engine::Transform* t = burst->GetTransform();
            t->SetLocalPosition({0, 0, 0});
            t->SetLocalRotation(0);
            t->SetLocalScale(engine::Vec3::One());
            if (auto* system = burst->GetComponent<engine::ParticleSystem>()) system->Play();
            // The delayed destroy gives the burst 2 seconds to play. It is a fresh clone, not a
            // pooled object, so nothing else has to collect it.
            engine::Destroy(burst, CRUSH_PARTICLE_SECONDS);
        }
    }
    // During a drag ParentSquare is merely the square underneath, which another block may hold.
    // Only the block that the square really holds may empty it.
    if (square && square->block.Get() == this) square->SetBlock(nullptr);
    // From here a second Crush returns at its first line, so the block can't be recycled twice in
    // one trip.
    isCrushToNull = true;
    if (engine::SkeletonAnimation* effect = crushEffect.Get()) {
        engine::Destroy(effect->GetGameObject());
        crushEffect = nullptr;
    }
    // Back to the pool as a plain block: no mark, no scale-in still running, no put-down effect
    // riding along into its next piece.
    isPreCrush = false;
    // Dropped only now, because the burst and the emptying of the square above both needed it.
    ParentSquare = nullptr;
    engine::Tweens::Kill(GetTransform());
    for (engine::Transform* child : GetTransform()->Children()) engine::Destroy(child->GetGameObject());
    VexFramework::PoolMgrExternal::Recycle(GetGameObject());
}

engine::GameObject* Block::ParticleTemplateFor(BlockColorType color) const {
    switch (color) {
        case BlockColorType::blue: return particleBlue.Get();
        case BlockColorType::green: return particle.Get();
        case BlockColorType::orange: return particleOrange.Get();
        case BlockColorType::pink: return particlePink.Get();
        case BlockColorType::purple: return particlePurple.Get();
    }
    // A value outside the five colours ends here, and an unset template also yields null; in both
    // cases Crush just skips the burst.
    return nullptr;
}

void Block::SetMaterial(engine::Material material) {
    if (engine::SpriteRenderer* renderer = spRenderer.Get()) renderer->material = material;
}

void Block::SetStatus(GroupStatus status) {
    switch (status) {
        case GroupStatus::Enable:
        case GroupStatus::OnlyOne: SetMaterial(normalMat); break;
        case GroupStatus::Disable: SetMaterial(grayMat); break;
        case GroupStatus::Bright: SetMaterial(brightMat); break;
    }
}

void Block::SetBlockType(BlockType type, bool isChangeSprite) {
    blockType = type;
    // Comes before the early return, so the square that holds the block hears of the new type even
    // when the sprite stays as it is. A square the block only hovers over is not told.
    if (Square* square = ParentSquare.Get(); square && square->block.Get() == this) square->BlockChanged();
    if (type == BlockType::None || !isChangeSprite) return;
    // Shows spriteNormal whatever the colour, so set the colour after the type if the colour's
    // sprite is to be seen.
    if (engine::SpriteRenderer* renderer = spRenderer.Get()) renderer->sprite = spriteNormal;
}

void Block::SetOriginColor(BlockColorType color) {
    originColorType = color;
    SetCubeColor(color);
}

void Block::SetCubeColor(BlockColorType color) {
    // Stored before the type test, so a block of another type still remembers the shown colour
    // although its sprite stays. The same holds for a colour without a sprite: with three entries
    // in colorBlocks, pink (3) is stored and nothing is repainted.
    blockColorType = color;
    if (blockType != BlockType::Normal) return;
    const auto index = static_cast<size_t>(color);
    engine::SpriteRenderer* renderer = spRenderer.Get();
    // Unchanged (a drag's preview repaints the whole board each time its target moves): no count to move.
    if (renderer && index < colorBlocks.size() && renderer->sprite != colorBlocks[index])
        renderer->sprite = colorBlocks[index];
}

void Block::ShowPreCrush() { SetMaterial(brightMat); }

void Block::PutDown() {
    engine::GameObject* source = putDownEffectTemplate.Get();
    VexFramework::PoolManager* pool = VexFramework::PoolManager::Instance();
    if (!source || !pool) return;
    // The landing flash belongs to the square, so that it plays out even if the line clears at once,
    // and goes back to the pool when its animation ends (no effect is cloned per block).
    Square* square = ParentSquare.Get();
    // Without a square the effect hangs on the block itself, and Crush would then destroy it with
    // the other children.
    engine::Transform* parent = square ? square->GetTransform() : GetTransform();
    engine::GameObject* effect = pool->CreateObject(source, parent);
    if (!effect) return;
    engine::Transform* t = effect->GetTransform();
    t->SetParent(parent, false);
    // A pooled effect may still have the placement of its last use, so position, rotation and
    // scale are all set again.
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalRotation(0);
    t->SetLocalScale(engine::Vec3::One());
    if (auto* skeleton = effect->GetComponent<engine::SkeletonAnimation>())
        skeleton->SetAnimation(0, PUT_DOWN_ANIMATION, false);
}

void Block::SetSpriteOrder(int order) {
    if (engine::SpriteRenderer* renderer = spRenderer.Get()) renderer->sortingOrder = order;
}

void Block::SetCrushEffectOrder(int order) {
    if (engine::SkeletonAnimation* effect = crushEffect.Get()) effect->sortingOrder = order;
}
