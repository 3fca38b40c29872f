/*
 * Registers, under fixed names, the functions that assemble the game scene's objects: each is
 * handed a bare root object and adds its sprites, colliders, children and behaviour. The templates
 * refer to one another by name through the library: a square holds the block, and a block holds
 * the five particle bursts and the put-down effect. Registration therefore runs from the parts to
 * the wholes, and a renamed template has to be renamed where it is looked up as well. The drawing
 * orders are shared constants, so the layers can be compared in one place.
 */
#include "app/game_templates.h"

#include <string>

#include "app/reward_dialog_templates.h"
#include "app/withdrawal_templates.h"
#include "engine/animation/particle_system.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "framework/template_library.h"
#include "game/course.h"
#include "game/course_manager.h"
#include "puzzle/block.h"
#include "puzzle/block_group.h"
#include "puzzle/close_animation.h"
#include "puzzle/close_particle.h"
#include "puzzle/marker_pulse.h"
#include "puzzle/square.h"

namespace game_app {
namespace {
using namespace engine;
using VexFramework::TemplateLibrary;

// Block colours in BlockColorType order, as drawn by the block art.
const char* const BLOCK_SPRITES[BLOCK_COLOR_COUNT] = {"sprites/block_blue.svg", "sprites/block_green.svg",
                                                      "sprites/block_orange.svg", "sprites/block_pink.svg",
                                                      "sprites/block_purple.svg"};
// Shares its index with the two tables around it: 2 gives block_orange.svg, 0xFF9F1C and
// CrushParticleOrange. A change of order has to be made in all three.
const unsigned BLOCK_RGB[BLOCK_COLOR_COUNT] = {0x3A86FF, 0x38D39F, 0xFF9F1C, 0xFF5C8A, 0x9D4EDD};
// Entry 1, the green one, is the name without a colour in it.
const char* const PARTICLE_TEMPLATES[BLOCK_COLOR_COUNT] = {"CrushParticleBlue", "CrushParticle", "CrushParticleOrange",
                                                           "CrushParticlePink", "CrushParticlePurple"};

// Drawing orders: board panel and cells under the blocks (a dropped block draws at 0), the
// markers over them, a dragged piece over everything on the board.
constexpr int CELL_ORDER = -2;
constexpr int SHADOW_ORDER = 2;
constexpr int SELECTED_ORDER = 3;
constexpr int PARTICLE_ORDER = 20;
constexpr int PUT_DOWN_ORDER = 15;
// The tutorial: the light under the tray's pieces, the finger over everything (the ghost draws at 10).
constexpr int COURSE_LIGHT_ORDER = -1;
// Above the particles at 20 and below the finger and bubble at 30, so the mask would dim the board
// but not the prompt.
constexpr int COURSE_MASK_ORDER = 25;
constexpr int COURSE_FINGER_ORDER = 30;

// Returns the new renderer for further settings; the callers here need none and drop it.
SpriteRenderer* AddSprite(GameObject& object, const char* path, int order) {
    auto* renderer = object.AddComponent<SpriteRenderer>();
    renderer->sprite = Sprite::Load(path);
    renderer->sortingOrder = order;
    return renderer;
}

// One builder serves the five colours; `color` indexes BLOCK_RGB and must be below
// BLOCK_COLOR_COUNT. The system does not play on waking, so whoever uses the burst has to start
// it.
void BuildParticle(GameObject& root, int color) {
    auto* system = root.AddComponent<ParticleSystem>();
    system->playOnAwake = false;
    system->sortingOrder = PARTICLE_ORDER;
    system->emissionCount = 10;
    system->lifetime = 0.6f;
    system->startSpeedMin = 1.2f;
    system->startSpeedMax = 3.2f;
    system->gravity = 7;
    system->startSize = 0.2f;
    system->endSize = 0.05f;
    system->startColor = Color::Hex(BLOCK_RGB[color]);
    // The same colour with zero alpha, so a particle fades out without shifting towards another
    // hue.
    system->endColor = Color::Hex(BLOCK_RGB[color], 0);
    root.AddComponent<CloseParticle>();
}

// A block starts out green, both in its renderer and in spriteNormal, and carries the art of the
// other colours so that it can change later.
void BuildBlock(GameObject& root) {
    AddSprite(root, BLOCK_SPRITES[static_cast<int>(BlockColorType::green)], 0);
    auto* block = root.AddComponent<Block>();
    // Pushed in table order, so a BlockColorType value is a valid index, as the next line relies
    // on.
    for (const char* path : BLOCK_SPRITES) block->colorBlocks.push_back(Sprite::Load(path));
    block->spriteNormal = block->colorBlocks[static_cast<int>(BlockColorType::green)];
    // Here the table order is spelled out as separate fields, the plain `particle` being the green
    // burst. Reordering PARTICLE_TEMPLATES would silently give blocks the wrong colour of burst.
    block->particleBlue = TemplateLibrary::Get(PARTICLE_TEMPLATES[0]);
    block->particle = TemplateLibrary::Get(PARTICLE_TEMPLATES[1]);
    block->particleOrange = TemplateLibrary::Get(PARTICLE_TEMPLATES[2]);
    block->particlePink = TemplateLibrary::Get(PARTICLE_TEMPLATES[3]);
    block->particlePurple = TemplateLibrary::Get(PARTICLE_TEMPLATES[4]);
    block->putDownEffectTemplate = TemplateLibrary::Get("PutDownEffect");
}

// Stacks a square's layers around the block that may lie on it: the empty cell at -2, the block at
// 0, the drop marker at 2 and the highlight at 3. Both markers start hidden.
void BuildSquare(GameObject& root) {
    AddSprite(root, "sprites/cell_empty.svg", CELL_ORDER);
    auto* collider = root.AddComponent<BoxCollider2D>();
    collider->size = {0.74f, 0.74f};  // no wider than the spacing: each block finds one square

    GameObject* shadow = GameObject::Create("Shadow", root.GetTransform());
    AddSprite(*shadow, "sprites/marker_drop.svg", SHADOW_ORDER);
    shadow->SetActive(false);

    GameObject* selected = GameObject::Create("Selected", root.GetTransform());
    AddSprite(*selected, "sprites/marker_highlight.svg", SELECTED_ORDER);
    selected->AddComponent<MarkerPulse>();
    selected->SetActive(false);

    // Added last, when the two marker children are already in place.
    auto* square = root.AddComponent<Square>();
    square->blockTemplate = TemplateLibrary::Get("Block");
}

// The root gets a touch area and its behaviour but no sprite, so a bare piece shows nothing by
// itself.
void BuildPiece(GameObject& root) {
    auto* collider = root.AddComponent<BoxCollider2D>();
    collider->size = {2.2f, 2.0f};  // the slot's width, a little less than the slot spacing
    auto* piece = root.AddComponent<BlockGroup>();
    piece->upPos = 0;
    piece->upAddPos = 1;
    piece->upFactor = 0;
}

// The tutorial's prompt: the finger (its tip at the object's origin), the pulsing light for the
// tray slot, and the mask and speech bubble that this game's tutorial keeps hidden.
void BuildCourse(GameObject& root) {
    // The child names come from Course's own constants, which keeps this builder and that
    // component in step. The children start hidden, so the prompt shows nothing until they are
    // switched on.
    GameObject* finger = GameObject::Create(Course::FINGER, root.GetTransform());
    GameObject* hand = GameObject::Create("Hand", finger->GetTransform());
    // The art's centre is (60, 75), so the tip lies 14 pixels left of it and 59 above. At 100
    // pixels to a unit, shifting the hand about that far right and down brings the tip to the
    // finger's origin.
    hand->GetTransform()->SetLocalPosition({0.14f, -0.58f, 0});  // the art's fingertip is at (46, 16) of 120 × 150
    AddSprite(*hand, "sprites/course_finger.svg", COURSE_FINGER_ORDER);
    finger->SetActive(false);
    GameObject* light = GameObject::Create(Course::PARTICLE, root.GetTransform());
    AddSprite(*light, "sprites/course_light.svg", COURSE_LIGHT_ORDER);
    light->SetActive(false);
    GameObject* mask = GameObject::Create(Course::MASK, root.GetTransform());
    mask->GetTransform()->SetLocalScale({20, 30, 1});
    AddSprite(*mask, "sprites/course_mask.svg", COURSE_MASK_ORDER);
    mask->SetActive(false);
    GameObject* bubble = GameObject::Create(Course::BUBBLE, root.GetTransform());
    AddSprite(*bubble, "sprites/course_bubble.svg", COURSE_FINGER_ORDER);
    GameObject* desc = GameObject::Create("Desc", bubble->GetTransform());
    desc->GetTransform()->SetLocalPosition({0, 0.14f, 0});
    auto* text = desc->AddComponent<TextLabel>();
    text->SetText("拖动方块填满空位");
    text->color = Color::Hex(0x2B2F66);
    // One above the bubble, which shares the finger's order; at the same order the text could end
    // up behind it.
    text->sortingOrder = COURSE_FINGER_ORDER + 1;
    bubble->SetActive(false);
    // Has no renderer: a named, hidden child and nothing more.
    GameObject* extra = GameObject::Create(Course::EXTRA, root.GetTransform());
    extra->SetActive(false);
    root.AddComponent<Course>();
}

}  // namespace

// Has to run before a scene that uses these templates is built; RegisterGameScene calls it first
// for that reason.
void RegisterGameTemplates() {
    // The colour is captured by value because the library keeps the builder, while the loop
    // variable is gone after the loop.
    for (int color = 0; color < BLOCK_COLOR_COUNT; ++color)
        TemplateLibrary::Register(PARTICLE_TEMPLATES[color], [color](GameObject& root) { BuildParticle(root, color); });
    TemplateLibrary::Register("PutDownEffect", [](GameObject& root) {
        auto* skeleton = root.AddComponent<SkeletonAnimation>("skeletons/put_down.json");
        skeleton->sortingOrder = PUT_DOWN_ORDER;
        root.AddComponent<CloseAnimation>()->closeType = CloseType::Recycle;
    });
    TemplateLibrary::Register("Block", BuildBlock);
    TemplateLibrary::Register("Square", BuildSquare);
    TemplateLibrary::Register("Block Group", BuildPiece);
    TemplateLibrary::Register(CourseManager::COURSE_TEMPLATE, BuildCourse);
    RegisterRewardDialogTemplates();
    RegisterWithdrawalTemplates();
}

}  // namespace game_app
