#pragma once
// One unit cube. It belongs to a piece while the piece is offered or dragged, and to a square once
// the piece has been dropped. Blocks come from the object pool under the name "Block" and go back
// to it when cleared; every path that hands one out sets its type and colour again.
//
// A block has a given colour (originColorType) and a shown colour (blockColorType): previews and
// clears repaint the shown colour for a while, and the board restores it from the given one.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "puzzle/block_color_type.h"
#include "puzzle/block_type.h"
#include "puzzle/crush_unit.h"
#include "puzzle/group_status.h"
#include "puzzle/i_crush.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class SkeletonAnimation;
}  // namespace engine
class Square;

// A block's cell in its piece's shape.
struct GroupDelta {
    int32_t row = 0;
    int32_t col = 0;
};

class Block : public CrushUnit, public ICrush {
public:
    ENGINE_COMPONENT(Block)
    static constexpr double PUT_DOWN_EFFECT_SECONDS = 1.0;
    static constexpr double CRUSH_PARTICLE_SECONDS = 2.0;
    static constexpr const char* PUT_DOWN_ANIMATION = "animation";
    // The registry template blocks are made from, and their pool's name.
    static constexpr const char* POOL_NAME = "Block";

    BlockType blockType = BlockType::Normal;
    BlockColorType blockColorType = BlockColorType::green;
    BlockColorType originColorType = BlockColorType::green;
    bool isCrushToNull = false;

    // Looks, set on the template. The renderer and the attached clear effect are found on the
    // block's own object when it is created; the effect templates are shared prototypes.
    engine::Ref<engine::SpriteRenderer> spRenderer;
    std::vector<std::shared_ptr<engine::Sprite>> colorBlocks;  // by BlockColorType
    std::shared_ptr<engine::Sprite> spriteNormal;
    engine::Material normalMat = engine::Material::Normal;
    engine::Material grayMat = engine::Material::Grey;
    engine::Material brightMat = engine::Material::Bright;
    engine::Ref<engine::GameObject> particle;  // the green one
    engine::Ref<engine::GameObject> particleBlue;
    engine::Ref<engine::GameObject> particleOrange;
    engine::Ref<engine::GameObject> particlePink;
    engine::Ref<engine::GameObject> particlePurple;
    engine::Ref<engine::GameObject> putDownEffectTemplate;  // optional
    engine::Ref<engine::SkeletonAnimation> crushEffect;     // optional, a child named "CrushEffect"

    GroupDelta Delta;
    engine::Vec3 SmallPos;
    engine::Vec3 LargePos;
    // While dragged: the square under the block; once dropped: the square that holds it.
    engine::Ref<Square> ParentSquare;
    int32_t Index = 0;

    void Awake() override;
    // Back in the pool under new handles: keep the renderer and effect found in Awake.
    void OnHandlesReissued(const engine::HandleRemap& remap) override {
        remap(spRenderer);
        remap(crushEffect);
    }
    // A block handed out anew by the pool may be crushed again.
    void OnEnable() override { isCrushToNull = false; }

    // The appear animation, then one step nearer the camera, and the holding square's id as Index.
    void Init() override;
    // Leaves the board: particle of the shown colour (Normal blocks), square emptied, back to the
    // pool. A block already crushed on this trip out of the pool is left alone.
    void Crush() override;

    // The material of the status: normal for Enable and OnlyOne, grey for Disable, bright for Bright.
    void SetStatus(GroupStatus status);
    // Any type but None with isChangeSprite shows the normal sprite.
    void SetBlockType(BlockType type, bool isChangeSprite = true);
    // Given and shown colour.
    void SetOriginColor(BlockColorType color);
    // Shown colour only; a Normal block shows that colour's sprite.
    void SetCubeColor(BlockColorType color);
    // The look of a block that the dragged piece would clear.
    void ShowPreCrush();
    // The put-down effect where the block lands (when the block has one).
    void PutDown();

    // The sprite's drawing order, and that of the attached clear effect.
    void SetSpriteOrder(int order);
    void SetCrushEffectOrder(int order);

private:
    engine::GameObject* ParticleTemplateFor(BlockColorType color) const;
    void SetMaterial(engine::Material material);
};
