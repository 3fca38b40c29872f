/*
 * Builds the launcher and login scenes in code and registers them, with the game scene, in build
 * order. The launcher is just a camera, a background and the GameLaunch component. The login scene
 * lays its buttons out on an overlay canvas and routes their clicks to one MainUIManager, which
 * stays inactive until its references are set. The click handlers hold a Ref and test it each
 * time, so a click after the manager is gone does nothing.
 */
#include "app/launch_scenes.h"

#include <string>

#include "app/game_scene.h"
#include "app/ui_parts.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "framework/canvas_extensions.h"
#include "game/game_launch.h"
#include "game/main_ui_manager.h"
#include "game/scene_index.h"

namespace game_app {
namespace {
using namespace engine;
using namespace game_app::ui;

const Color INK = Color::Hex(0x7A3A00);
constexpr float AGREEMENT_FONT = 24;  // the line's glyphs are all full width: one font size each

// Asks for the next scene while building, so that choice must already be settled by then; any
// answer other than Game gets the login background.
void BuildLauncher() {
    GameObject* scene = GameObject::Create(LAUNCHER_SCENE);
    // Its one frame shows the background of the scene it goes on to, which takes it up as it is.
    BuildCamera(scene->GetTransform(),
                GameLaunch::NextScene() == SceneIndex::Game ? GAME_BACKGROUND : LOGIN_BACKGROUND);
    GameObject::Create("GameLaunch", scene->GetTransform())->AddComponent<GameLaunch>();
}

// Hands the button back so that creating and binding fit in one expression. On an object without a
// Button the handler is dropped without a message.
template <class F>
RectTransform* Bind(RectTransform* button, F onClick) {
    if (auto* b = button->GetGameObject()->GetComponent<Button>()) b->AddListener(std::move(onClick));
    return button;
}

// The agreement line at the bottom: the round toggle, then "我已阅读并同意《用户协议》和《隐私政策》"
// with the two titles as links. Each part is laid out from its glyph count, the font's CJK glyphs
// being one font size wide.
void BuildAgreement(RectTransform* ui, MainUIManager* login) {
    const Ref<MainUIManager> target(login);
    RectTransform* line = RectTransform::Create("Agreement", ui);
    line->Place({0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 86}, {640, 60});
    // A null onClick marks plain text, anything else a link. `glyphs` must match the number of
    // characters in `text`, because the layout uses it in place of measuring.
    struct Part {
        const char* name;
        const char* text;
        int glyphs;
        void (MainUIManager::*onClick)();
    };
    const Part parts[] = {
        {"Text", "我已阅读并同意", 7, nullptr},
        {"UserInfo", "《用户协议》", 6, &MainUIManager::OnUserInfo},
        {"And", "和", 1, nullptr},
        {"SecretInfo", "《隐私政策》", 6, &MainUIManager::OnSecretInfo},
    };
    constexpr float TOGGLE = 44, GAP = 10;
    // Adds up the whole line so that it can be centred: 44 + 10 + 20 glyphs × 24 = 534, so x
    // starts at -267. The toggle is centred at -245, the first text starts at -213, and the last
    // link ends at 267, inside the 640 wide line.
    float width = TOGGLE + GAP;
    for (const Part& part : parts) width += AGREEMENT_FONT * static_cast<float>(part.glyphs);
    float x = -width / 2;
    // The button is 60 units square around a 44 unit box, which gives a finger some margin; the
    // layout counts only the box.
    RectTransform* toggle = Bind(AddLabelledButton("Agree", line, {x + TOGGLE / 2, 0}, {TOGGLE + 16, TOGGLE + 16},
                                                   nullptr, "", 10),
                                 [target] {
                                     if (MainUIManager* m = target.Get()) m->OnAgree();
                                 });
    // Zero alpha keeps the image on the button but paints nothing, so only the box and the mark
    // are seen.
    toggle->GetGameObject()->GetComponent<Image>()->color = Color{0, 0, 0, 0};
    AddImage(Node("Box", toggle, {0, 0}, {TOGGLE, TOGGLE}), "sprites/check_box.svg");
    RectTransform* mark = Node("Mark", toggle, {0, 0}, {TOGGLE, TOGGLE});
    AddImage(mark, "sprites/check_mark.svg");
    // The mark is a node apart from the box, so the manager can show or hide it while the box
    // stays. The harness reports its visibility as "agreed".
    login->agreeMark = mark->GetGameObject();
    x += TOGGLE + GAP;
    for (const Part& part : parts) {
        const float w = AGREEMENT_FONT * static_cast<float>(part.glyphs);
        const Vec2 at{x + w / 2, 0};
        // Moved on before the branch, because plain parts leave the loop body early and the next
        // part still has to start after them.
        x += w;
        if (!part.onClick) {
            // The 4 extra units give the text some slack; the node stays centred on its slot, so
            // its neighbours do not move.
            AddText(Node(part.name, line, at, {w + 4, 40}), part.text, AGREEMENT_FONT, CAPTION);
            continue;
        }
        RectTransform* link = AddLabelledButton(part.name, line, at, {w, 52}, nullptr, part.text, AGREEMENT_FONT, GOLD);
        link->GetGameObject()->GetComponent<Image>()->color = Color{0, 0, 0, 0};
        // Copies the member pointer, since `parts` is a local array that no longer exists when the
        // link is clicked.
        Bind(link, [target, onClick = part.onClick] {
            if (MainUIManager* m = target.Get()) (m->*onClick)();
        });
    }
}

void BuildLogin() {
    GameObject* scene = GameObject::Create(LOGIN_SCENE);
    Transform* root = scene->GetTransform();
    BuildCamera(root, LOGIN_BACKGROUND);
    Canvas* canvas = VexFramework::CanvasExtensions::CreateOverlayCanvas("LoginCanvas", root, 0);
    // The elements below are laid out under this, so the canvas's transform has to be a
    // RectTransform; for another type the cast yields null.
    auto* ui = dynamic_cast<RectTransform*>(canvas->GetTransform());
    GameObject* managerObject = GameObject::Create("MainUIManager", root);
    managerObject->SetActive(false);  // wired before it wakes
    auto* login = managerObject->AddComponent<MainUIManager>();
    const Ref<MainUIManager> target(login);

    RectTransform* title = Node("Title", ui, {0, 300}, {620, 300});
    AddImage(title, "sprites/login_title.svg");
    AddText(Node("Name", title, {0, -84}, {460, 80}), "方块消消乐", 64, Color::White());
    AddText(Node("Slogan", ui, {0, 96}, {600, 44}), "拖一拖，消一消，轻松又解压", 30, CAPTION);

    RectTransform* start = Bind(
        AddLabelledButton("Start", ui, {0, -150}, {520, 120}, "sprites/login_start_button.svg", "开始游戏", 50, INK),
        [target] {
            if (MainUIManager* m = target.Get()) m->GameStart();
        });
    // The label was made inside AddLabelledButton, so it is fetched as a child to turn off its
    // shadow under the dark ink.
    start->GetGameObject()->GetComponentInChildren<Label>()->shadow = false;
    RectTransform* weiXin = AddLabelledButton("WeiXin", ui, {0, -300}, {520, 110}, "sprites/login_wechat_button.svg",
                                              "", 10);
    // The caption is a node of its own so that it can sit 36 units right of the button's centre.
    AddText(Node("Label", weiXin, {36, 3}, {360, 54}), "微信登录", 40);
    Bind(weiXin, [target] {
        if (MainUIManager* m = target.Get()) m->WeiXinLogin();
    });
    // Gives the manager the whole button, so hiding it takes the caption along.
    login->btnWeiXin = weiXin->GetGameObject();

    // The scripted demonstration boards, for testers: small, in the top-right corner.
    RectTransform* test = RectTransform::Create("VideoTest", ui);
    // Anchor and pivot are both the top right corner, so the button keeps its 20 and 24 unit
    // margins at any canvas size.
    test->Place({1, 1}, {1, 1}, {1, 1}, {-20, -24}, {120, 56});
    AddImage(test, nullptr, true)->color = Color{1, 1, 1, 0.08f};
    test->GetGameObject()->AddComponent<Button>()->AddListener([target] {
        if (MainUIManager* m = target.Get()) m->VideoTest();
    });
    AddText(Node("Label", test, {0, 2}, {110, 40}), "演示", 26, CAPTION);

    BuildAgreement(ui, login);
    // Comes last: btnWeiXin and, through BuildAgreement, agreeMark are set by now, so the manager
    // wakes with both in place.
    managerObject->SetActive(true);
}

}  // namespace

// The order of registration is the scene index, so these calls must follow SceneIndex. A new scene
// needs its enum value at the matching position.
void RegisterScenes() {
    SceneManager& scenes = Engine::Current()->scenes;
    scenes.AddScene(LAUNCHER_SCENE, BuildLauncher, SceneManager::Handover::Art);
    scenes.AddScene(LOGIN_SCENE, BuildLogin);
    RegisterGameScene();
    // Compares the real indices with the enum. Swapping the first two registrations, for instance,
    // would trip it; the mismatch is only logged, and startup carries on.
    if (scenes.IndexOf(LAUNCHER_SCENE) != static_cast<int>(SceneIndex::Launcher) ||
        scenes.IndexOf(LOGIN_SCENE) != static_cast<int>(SceneIndex::Login) ||
        scenes.IndexOf(GAME_SCENE) != static_cast<int>(SceneIndex::Game))
        Log::Error("scenes: registered out of their build order");
}

}  // namespace game_app
