/*
 * Builds the demo scene in code and runs its play. Awake creates the camera, board, tray, HUD and
 * sound sources, and Start launches the routine that drives the clock and the ring. Taps on the
 * board and dropped tray pieces meet in FillAt, which records the square, adds the block and sets
 * off effects, sound and the new count. A colour travels through the code as an index from 0 to 4
 * into the tables below. Parts that change later are kept as Refs and tested before use, so the
 * play goes on if one of them is gone.
 */
#include "app/demo_director.h"

#include <cmath>
#include <string>

#include "app/demo_piece.h"
#include "engine/animation/particle_system.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/app/harness.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "framework/adaptation_camera_2d.h"
#include "framework/adaptation_canvas.h"
#include "engine/audio/audio_source.h"
#include "framework/game_tips.h"
#include "framework/res_manager.h"
#include "framework/sprite_adapter.h"

namespace demo {
namespace {
using namespace engine;

// The three tables run in parallel: index 2 is the orange sprite, 0xFF9F1C and 橙. A new colour
// needs an entry in each of them, and the literal 5 in NextColor and in the chip strip must grow
// with them.
const char* const BLOCK_SPRITES[] = {"sprites/block_blue.svg", "sprites/block_green.svg", "sprites/block_orange.svg",
                                     "sprites/block_pink.svg", "sprites/block_purple.svg"};
const unsigned BLOCK_COLORS[] = {0x3A86FF, 0x38D39F, 0xFF9F1C, 0xFF5C8A, 0x9D4EDD};
const char* const COLOR_NAMES[] = {"蓝", "绿", "橙", "粉", "紫"};
// Used both for the board's position and for the offset of the hit area, so that the two move
// together.
constexpr Vec3 BOARD_CENTRE{0, 0.35f, 0};

// The order decides what covers what: background -100, board panel 0, cells 1, placed blocks 3,
// tray pieces 5. World labels use 10 and the landing effects 19 and 20, which keeps them above the
// sprites.
SpriteRenderer* AddSprite(GameObject* object, const char* path, int order) {
    auto* r = object->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Load(path);
    r->sortingOrder = order;
    return r;
}

TextLabel* AddWorldLabel(const char* name, Transform* parent, Vec3 at, float size, Color color, std::string text) {
    GameObject* object = GameObject::Create(name, parent);
    object->GetTransform()->SetLocalPosition(at);
    auto* label = object->AddComponent<TextLabel>();
    label->fontSize = size;
    label->color = color;
    label->sortingOrder = 10;
    label->SetText(std::move(text));
    return label;
}

// Both anchors are the same point, so size is the node's real size and position is the offset of
// its centre from that point. With anchor {1, 0.5} and position {-140, 0} the centre lies 140
// units in from the parent's right edge.
RectTransform* UiNode(const char* name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size) {
    RectTransform* rect = RectTransform::Create(name, parent);
    rect->Place(anchor, anchor, {0.5f, 0.5f}, position, size);
    return rect;
}

Label* AddUiLabel(RectTransform* rect, std::string text, float size, Color color) {
    auto* label = rect->GetGameObject()->AddComponent<Label>();
    label->SetText(std::move(text));
    label->fontSize = size;
    label->color = color;
    return label;
}

}  // namespace

void DemoDirector::Awake() {
    GameObject* camera = GameObject::Create("Main Camera", GetTransform());
    camera->AddComponent<Camera>();
    camera->AddComponent<VexFramework::AdaptationCamera2D>();  // the whole design area stays in view
    SpriteRenderer* background = AddSprite(GameObject::Create("Background", GetTransform()), "sprites/background.svg", -100);
    // The background covers the view on any screen shape; added after the camera has adapted.
    camera->SetActive(false);
    // The camera object is switched off while the adapter is added, so that Members already holds
    // the background when the adapter goes live.
    auto* adapter = camera->AddComponent<VexFramework::SpriteAdapter>();
    adapter->Members.push_back({background, VexFramework::EFillModel::Full});
    camera->SetActive(true);
    _clock = AddWorldLabel("Clock", GetTransform(), {-2.8f, -5.25f, 0}, 0.32f, Color::Hex(0xB9BEE8), "0 秒");
    BuildBoard();
    BuildTray();
    BuildHud();

    // Music on a looping source of its own, effects on another (one-shots overlap).
    GameObject* music = GameObject::Create("MusicSource", GetTransform());
    auto* musicSource = music->AddComponent<AudioSource>();
    musicSource->loop = true;
    // Without a registry or a clip the scene still runs, with no music.
    if (VexFramework::ResManager* registry = VexFramework::ResManager::Instance()) {
        musicSource->clip = registry->LoadAudio("BGM_gaming");
        if (musicSource->clip) musicSource->Play();
    }
    _effects = GameObject::Create("SoundAudio", GetTransform())->AddComponent<AudioSource>();
}

// A missing registry, source or clip makes this a quiet no-op, so callers need no checks of their
// own.
void DemoDirector::PlaySound(const char* key) {
    VexFramework::ResManager* registry = VexFramework::ResManager::Instance();
    AudioSource* effects = _effects.Get();
    if (!registry || !effects) return;
    if (auto clip = registry->LoadAudio(key)) effects->PlayOneShot(clip);
}

void DemoDirector::Start() { StartRoutine(CountSeconds()); }

// Runs without an end of its own, adding one second after each wait. The ring goes round in ten
// steps: second 1 shows 0.2, second 9 shows 1.0 and second 10 drops back to 0.1. BuildHud starts
// it at 0.1, the value for second 0.
Routine DemoDirector::CountSeconds() {
    for (;;) {
        co_await Wait(1.0);
        ++_seconds;
        if (_clock) _clock->SetText(std::to_string(_seconds) + " 秒");
        if (_ring) _ring->fillAmount = static_cast<float>(_seconds % 10 + 1) / 10;
    }
}

void DemoDirector::BuildBoard() {
    GameObject* board = GameObject::Create("Board", GetTransform());
    board->GetTransform()->SetLocalPosition(BOARD_CENTRE);
    _board = board->GetTransform();
    AddSprite(board, "sprites/board_panel.svg", 0);
    for (int row = 0; row < SIZE; ++row)
        for (int col = 0; col < SIZE; ++col) {
            GameObject* cell = GameObject::Create("Cell" + std::to_string(row * SIZE + col), board->GetTransform());
            // 2.96 is 4 * 0.74, the distance from the middle cell to the outermost one, so columns
            // 0, 4 and 8 sit at -2.96, 0 and 2.96. Row 0 is at the top because y falls as the row
            // grows. FillAt repeats these numbers in both directions, so a change to SIZE or
            // SPACING has to reach both places.
            cell->GetTransform()->SetLocalPosition({col * SPACING - 2.96f, 2.96f - row * SPACING, 0});
            AddSprite(cell, "sprites/cell_empty.svg", 1);
        }
    // The board's own hit area: the director hears taps on it.
    auto* collider = GetGameObject()->AddComponent<BoxCollider2D>();
    // 9 * 0.74 makes a square of 6.66 units, which reaches half a cell beyond the centres of the
    // outer cells.
    collider->size = {SIZE * SPACING, SIZE * SPACING};
    // The collider sits on the director's own object and not on the board's, so the board's
    // position has to be given as an offset.
    collider->offset = {BOARD_CENTRE.x, BOARD_CENTRE.y};
}

void DemoDirector::BuildTray() {
    GameObject* tray = GameObject::Create("Tray", GetTransform());
    tray->GetTransform()->SetLocalPosition({0, -4.55f, 0});
    for (int i = 0; i < 3; ++i) {
        GameObject* piece = GameObject::Create("Piece" + std::to_string(i), tray->GetTransform());
        // The slots lie at x -2.3, 0 and 2.3. The same vector goes into the piece's home, the
        // local position it flies back to after a drop.
        const Vec3 home{(i - 1) * 2.3f, 0, 0};
        piece->GetTransform()->SetLocalPosition(home);
        // i * 2 picks colours 0, 2 and 4: blue, orange and purple. The behaviour below gets the
        // same index, so the block that lands matches the piece that was dragged.
        AddSprite(piece, BLOCK_SPRITES[i * 2], 5);
        auto* collider = piece->AddComponent<BoxCollider2D>();
        collider->size = {1.2f, 1.2f};
        auto* behaviour = piece->AddComponent<DemoPiece>();
        behaviour->color = i * 2;
        behaviour->home = home;
        // Each piece breathes on its own beat, so the tray never moves in lockstep.
        Tweens::Scale(piece->GetTransform(), {1.08f, 1.08f, 1}, 0.9f)
            .SetEase(Ease::InOutSine)
            .SetDelay(i * 0.2f)
            .SetLoops(-1, LoopType::Yoyo);
    }
}

// Images that are there just to be seen have raycastTarget turned off, so that they don't take the
// pointer from what lies under them. The button's image and the chip strip's keep it, because
// those two must be hit.
void DemoDirector::BuildHud() {
    Canvas* canvas = Canvas::Create("Hud");
    canvas->GetGameObject()->AddComponent<VexFramework::AdaptationCanvas>();
    Transform* root = canvas->GetTransform();

    std::string title = "方块拼图";
    // The built-in title stands unless the config loads and holds a text under "title".
    if (auto config = Resources::LoadConfig("DemoSettings"); config && (*config)["title"].is_string())
        title = (*config)["title"].get<std::string>();
    Label* titleLabel = AddUiLabel(UiNode("Title", root, {0.5f, 1}, {0, -72}, {600, 100}), title, 68, Color::White());
    titleLabel->shadow = true;

    // Top bar: score on the left, the colour button on the right.
    RectTransform* bar = RectTransform::Create("TopBar", root);
    // The anchors span the parent's width, so -40 is a difference and not a width: the bar ends 20
    // units short of either side. Its top edge hangs 150 units below the top of the canvas.
    bar->Place({0, 1}, {1, 1}, {0.5f, 1}, {0, -150}, {-40, 96});
    auto* barImage = bar->GetGameObject()->AddComponent<Image>();
    barImage->sprite = Sprite::Load("sprites/panel_round.svg");
    barImage->color = Color::Hex(0x151833, 0.85f);
    barImage->raycastTarget = false;

    RectTransform* caption = UiNode("Caption", bar, {0, 0.5f}, {110, 0}, {180, 60});
    AddUiLabel(caption, "已放", 30, Color::Hex(0xB9BEE8));
    RectTransform* score = UiNode("Score", bar, {0, 0.5f}, {230, 0}, {120, 80});
    auto* scoreLabel = score->GetGameObject()->AddComponent<RichTextLabel>();
    scoreLabel->SetText("0");
    scoreLabel->fontSize = 56;
    scoreLabel->shadow = true;
    scoreLabel->SetGradientPreset("gold");
    _score = scoreLabel;

    RectTransform* swatch = UiNode("Swatch", bar, {1, 0.5f}, {-300, 0}, {56, 56});
    auto* swatchImage = swatch->GetGameObject()->AddComponent<Image>();
    swatchImage->sprite = Sprite::Load(BLOCK_SPRITES[0]);
    swatchImage->raycastTarget = false;
    _swatch = swatchImage;

    RectTransform* buttonRect = UiNode("ColorButton", bar, {1, 0.5f}, {-140, 0}, {220, 84});
    auto* buttonImage = buttonRect->GetGameObject()->AddComponent<Image>();
    buttonImage->sprite = Sprite::Load("sprites/button_green.svg");
    auto* button = buttonRect->GetGameObject()->AddComponent<Button>();
    // The canvas is not created under the director, so the button may outlive it. The Ref turns a
    // late press into nothing, where a captured raw pointer would dangle.
    Ref<DemoDirector> self(this);
    button->AddListener([self] {
        if (!self) return;
        self->PlaySound("btn");
        self->NextColor();
    });
    AddUiLabel(UiNode("Text", buttonRect, {0.5f, 0.55f}, {}, {200, 60}), "换颜色", 34, Color::White())->shadow = true;

    // Ring timer and progress, bottom right.
    RectTransform* track = UiNode("RingTrack", root, {1, 0}, {-80, 115}, {80, 80});
    auto* trackImage = track->GetGameObject()->AddComponent<Image>();
    trackImage->sprite = Sprite::Load("sprites/ring_track.svg");
    trackImage->raycastTarget = false;
    RectTransform* ring = UiNode("Ring", track, {0.5f, 0.5f}, {}, {80, 80});
    auto* ringImage = ring->GetGameObject()->AddComponent<Image>();
    ringImage->sprite = Sprite::Load("sprites/ring.svg");
    ringImage->type = ImageType::Filled;
    ringImage->fillAmount = 0.1f;
    ringImage->raycastTarget = false;
    _ring = ringImage;

    RectTransform* sliderRect = UiNode("Progress", root, {0.5f, 0}, {0, 115}, {360, 16});
    auto* sliderBack = sliderRect->GetGameObject()->AddComponent<Image>();
    sliderBack->color = Color::Hex(0x3A3F7A);
    sliderBack->raycastTarget = false;
    RectTransform* fill = RectTransform::Create("Fill", sliderRect);
    // The fill begins with no width at the left edge, which suits an empty board. The slider takes
    // it over as its fillRect, and ShowCount supplies the value.
    fill->Place({0, 0}, {0, 1}, {0, 0.5f}, {}, {});
    auto* fillImage = fill->GetGameObject()->AddComponent<Image>();
    fillImage->color = Color::Hex(0x38D39F);
    fillImage->raycastTarget = false;
    auto* slider = sliderRect->GetGameObject()->AddComponent<Slider>();
    slider->fillRect = fill;
    _progress = slider;

    // A strip of colour chips that scrolls sideways.
    RectTransform* strip = UiNode("Chips", root, {0.5f, 0}, {0, 45}, {600, 60});
    auto* stripImage = strip->GetGameObject()->AddComponent<Image>();
    // Fully transparent but still a raycast target, which gives the strip a surface to be dragged
    // by, even between the chips.
    stripImage->color = Color::Hex(0x000000, 0.0f);
    auto* view = strip->GetGameObject()->AddComponent<ScrollView>();
    RectTransform* content = RectTransform::Create("Content", strip);
    // Twenty chips at 72 units make 1440, wider than the 600 of the strip, so there is something
    // to scroll.
    content->Place({0, 0}, {0, 1}, {0, 0.5f}, {}, {20 * 72.0f, 0});
    for (int i = 0; i < 20; ++i) {
        RectTransform* chip = RectTransform::Create("Chip" + std::to_string(i), content);
        // Chip i starts at 72 * i + 8 and is 56 wide, which leaves 16 between neighbours and 8 at
        // both ends. The last one runs from 1376 to 1432.
        chip->Place({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {i * 72.0f + 8, 0}, {56, 56});
        auto* chipImage = chip->GetGameObject()->AddComponent<Image>();
        chipImage->sprite = Sprite::Load(BLOCK_SPRITES[i % 5]);
        chipImage->raycastTarget = false;
    }
    view->content = content;
}

// Steps through the colours and returns to 0 after 4. Blocks placed by a tap use the new colour,
// while tray pieces keep their own.
void DemoDirector::NextColor() {
    _color = (_color + 1) % 5;
    if (Image* swatch = _swatch.Get()) {
        swatch->sprite = Sprite::Load(BLOCK_SPRITES[_color]);
        // An unfinished pop from an earlier press has to stop first, or two tweens would write the
        // swatch's scale at once.
        Tweens::Kill(swatch->GetTransform());
        swatch->GetTransform()->SetLocalScale({0.6f, 0.6f, 1});
        Tweens::Scale(swatch->GetTransform(), Vec3::One(), 0.25f).SetEase(Ease::OutBack);
    }
    if (_clock) _clock->color = Color::Hex(BLOCK_COLORS[_color]);
    Log::Info(std::string("demo: colour ") + COLOR_NAMES[_color]);
    if (VexFramework::GameTips* tips = VexFramework::GameTips::Instance())
        tips->PopTips(std::string("下一块：") + COLOR_NAMES[_color] + "色");
}

// The collider only reports that the board was pressed, so the point is worked out again from the
// pointer, and FillAt finds the square.
void DemoDirector::OnMouseDown() {
    if (Camera* camera = Camera::Main()) FillAt(camera->ScreenToWorldPoint(Input::PointerPosition()), _color);
}

// The color indexes the tables unchecked, so it must be from 0 to 4. Nothing changes when the
// answer is false.
bool DemoDirector::FillAt(Vec3 world, int color) {
    if (!_board) return false;
    const Vec3 local = _board->InverseTransformPoint(world);
    // Undoes the placing in BuildBoard and rounds to the nearest centre: a local x of 1.0 gives
    // 3.96 / 0.74 = 5.35, so column 5. Rounding also matters just off the board, where x = -3.4
    // gives -0.59 and so column -1, which is refused below; plain truncation would make it column
    // 0.
    const int col = static_cast<int>(std::lround((local.x + 2.96f) / SPACING));
    const int row = static_cast<int>(std::lround((2.96f - local.y) / SPACING));
    if (row < 0 || row >= SIZE || col < 0 || col >= SIZE) return false;
    const int id = row * SIZE + col;
    if (_occupied[id]) return false;
    // The two records must change together: _occupied answers at once whether a square is taken,
    // while _filled keeps the order of filling and gives the count for the score and progress.
    _occupied[id] = true;
    _filled.push_back(id);
    GameObject* block = GameObject::Create("Block" + std::to_string(id), _board.Get());
    block->GetTransform()->SetLocalPosition({col * SPACING - 2.96f, 2.96f - row * SPACING, 0});
    // The block starts at no size and the tween brings it up to full scale, with OutBack carrying
    // it slightly past before it settles.
    block->GetTransform()->SetLocalScale({0, 0, 1});
    AddSprite(block, BLOCK_SPRITES[color], 3);
    Tweens::Scale(block->GetTransform(), {1, 1, 1}, 0.5f).SetEase(Ease::OutBack);
    // The effects are children of the director and not of the board, so they are given the block's
    // world position.
    PlayEffects(block->GetTransform()->Position(), color);
    PlaySound("game_puzzlesPut");
    Log::Info("demo: filled square " + std::to_string(id));
    ShowCount();
    return true;
}

void DemoDirector::PlayEffects(Vec3 at, int color) {
    // A sparkle where the block lands and a burst of its colour; both clean up after themselves.
    GameObject* sparkle = GameObject::Create("PutDown", GetTransform());
    sparkle->GetTransform()->SetPosition({at.x, at.y, -2});
    // Plays once without looping; the object is destroyed after one second whatever the
    // animation's length.
    auto* skeleton = sparkle->AddComponent<SkeletonAnimation>("skeletons/put_down.json");
    skeleton->sortingOrder = 20;
    skeleton->SetAnimation(0, "animation", false);
    Destroy(sparkle, 1.0);

    GameObject* burst = GameObject::Create("Burst", GetTransform());
    burst->GetTransform()->SetPosition({at.x, at.y, -2});
    auto* particles = burst->AddComponent<ParticleSystem>();
    particles->sortingOrder = 19;
    particles->emissionCount = 14;
    particles->lifetime = 0.55f;
    particles->startSpeedMin = 1.5f;
    particles->startSpeedMax = 3.5f;
    particles->gravity = 6;
    particles->startSize = 0.18f;
    particles->endSize = 0.04f;
    particles->startColor = Color::Hex(BLOCK_COLORS[color]);
    // The end colour is the same hue with alpha 0, so the particles fade out without shifting
    // towards another colour.
    particles->endColor = Color::Hex(BLOCK_COLORS[color], 0);
    // Two seconds is well past the particle lifetime of 0.55, so the burst is not cut off.
    Destroy(burst, 2.0);
}

void DemoDirector::ShowCount() {
    if (RichTextLabel* score = _score.Get()) {
        score->SetText(std::to_string(_filled.size()));
        score->GetTransform()->SetLocalScale({1.3f, 1.3f, 1});
        Tweens::Scale(score->GetTransform(), Vec3::One(), 0.2f).SetEase(Ease::OutBack);
    }
    // The cast makes this a float division: 27 filled squares of 81 give 0.33, where whole numbers
    // would give 0 until the board was full.
    if (Slider* progress = _progress.Get()) progress->SetValue(static_cast<float>(_filled.size()) / (SIZE * SIZE));
}

// Needs a current engine when it is called. The provider looks for the director on each call and
// keeps no pointer, so it survives a change of scene, and "demo" is simply missing from the state
// when no director exists.
void RegisterDemoScene() {
    Engine::Current()->scenes.AddScene("Demo", [] { GameObject::Create("Demo")->AddComponent<DemoDirector>(); });
    Harness::AddStateProvider([](Json& state) {
        if (auto* director = Engine::Current()->world.FindObjectOfType<DemoDirector>()) {
            state["demo"] = {{"filled", director->Filled()},
                             {"seconds", director->SecondsShown()},
                             {"color", director->CurrentColor()}};
        }
    });
}

}  // namespace demo
