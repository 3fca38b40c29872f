/*
 * Plays a device's advertisement plug-in: shows cards made of the engine's UI and posts the
 * plug-in's messages to the game. One full-screen advertisement runs at a time; _phase says where
 * it stands and _remaining counts down in Update. A video passes through Loading, Playing and
 * Finished, a card of another type through TimedCard alone, and both end at None. The card's
 * buttons and the space key take the same steps early. ShowCard ties the card's visibility to the
 * game clock and the pause, while the banner and the leave card work beside this without touching
 * the phase.
 */
#include "desktop/desktop_ad_stage.h"

#include <algorithm>
#include <cmath>

#include "engine/app/application.h"
#include "engine/app/plugin_messages.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "framework/canvas_extensions.h"

namespace {
using engine::Color;
using engine::RectTransform;
using engine::Vec2;

constexpr const char* VIDEO = "Video";
constexpr const char* BANNER = "Banner";
const Color CAPTION{0xB9 / 255.f, 0xBE / 255.f, 0xE8 / 255.f, 1};
const Color GOLD{1, 0xD3 / 255.f, 0x6A / 255.f, 1};

// Anchors and pivot are all centred, so `at` is the offset of the node's centre from its parent's
// centre.
RectTransform* Node(const char* name, engine::Transform* parent, Vec2 at, Vec2 size) {
    RectTransform* rect = RectTransform::Create(name, parent);
    rect->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
    return rect;
}

// Without a sprite the caller's colour alone fills the rect. Touches are off by default, so
// decoration laid over a button does not take the press meant for it.
engine::Image* AddImage(RectTransform* rect, const char* sprite, bool catchesTouches = false) {
    auto* image = rect->GetGameObject()->AddComponent<engine::Image>();
    if (sprite) image->sprite = engine::Sprite::Load(sprite);
    image->raycastTarget = catchesTouches;
    return image;
}

engine::Label* AddText(RectTransform* rect, float size, Color color = Color::White()) {
    auto* label = rect->GetGameObject()->AddComponent<engine::Label>();
    label->fontSize = size;
    label->color = color;
    label->shadow = true;
    return label;
}

const char* TitleOf(const std::string& type) {
    if (type == "Video") return "激励视频";
    if (type == "Interstitial") return "插屏广告";
    if (type == "Native") return "原生广告";
    if (type == "VideoInterstitial") return "视频插屏广告";
    if (type == "Splash") return "开屏广告";
    return "广告";
}

}  // namespace

const char* DesktopAdStage::PhaseName(Phase phase) {
    switch (phase) {
        case Phase::None: return "none";
        case Phase::Loading: return "loading";
        case Phase::Playing: return "playing";
        case Phase::Finished: return "finished";
        case Phase::TimedCard: return "card";
    }
    return "none";
}

void DesktopAdStage::Post(const char* method, const std::string& type) const {
    engine::Log::Info(std::string("desktop ads: ") + method + " " + type);
    engine::PluginMessages::Post("AdManager", method, type);
}

// Only starts the loading countdown: no card is up and the game clock runs on. settings.video is
// read when the countdown ends, so a change made meanwhile still counts.
void DesktopAdStage::RequestVideo(std::string situation) {
    if (_phase != Phase::None) {
        // The device's plug-in refuses a second video while one is up in the same way.
        Post("OnAdLoadFailed", VIDEO);
        return;
    }
    _type = VIDEO;
    _situation = std::move(situation);
    _phase = Phase::Loading;
    _remaining = settings.loadSeconds;
    Post("OnAdLoadStart", VIDEO);
}

// A refusal leaves the advertisement that is up untouched. 0 seconds is how the settings say that
// there is none to show, so it is answered as a failed load.
void DesktopAdStage::ShowTimedCard(std::string type, std::string situation, double seconds) {
    if (_phase != Phase::None || seconds <= 0) {
        Post("OnAdLoadFailed", type);
        return;
    }
    _type = std::move(type);
    _situation = std::move(situation);
    _phase = Phase::TimedCard;
    _remaining = _length = seconds;
    Post("OnAdShow", _type);
    ShowCard(true);
}

void DesktopAdStage::ShowBanner(bool isTop) {
    Build();
    engine::GameObject* banner = _banner.Get();
    if (!banner) return;
    if (auto* rect = dynamic_cast<RectTransform*>(banner->GetTransform())) {
        // The same value serves as anchor and pivot, so the strip's own edge lies on the screen's
        // edge with an offset of 0.
        const float y = isTop ? 1.f : 0.f;
        rect->Place({0.5f, y}, {0.5f, y}, {0.5f, y}, {0, 0}, {BANNER_WIDTH, BANNER_HEIGHT});
    }
    // A banner already up is only moved; its load and show are reported when it appears.
    if (banner->ActiveSelf()) return;
    banner->SetActive(true);
    Post("OnAdLoadSuccess", BANNER);
    Post("OnAdShow", BANNER);
}

// Posts nothing itself; the banner's close button adds OnAdClose after calling this.
void DesktopAdStage::HideBanner() {
    if (engine::GameObject* banner = _banner.Get()) banner->SetActive(false);
}

bool DesktopAdStage::BannerShowing() const {
    const engine::GameObject* banner = _banner.Get();
    return banner && banner->ActiveSelf();
}

// Moves one step on for each call: a playing video goes to its finished card with the reward
// earned, and the next call closes that card. A video still loading cannot be skipped.
void DesktopAdStage::Skip() {
    switch (_phase) {
        case Phase::Playing: EndVideo(); break;
        case Phase::Finished:
        case Phase::TimedCard: Finish(); break;
        default: break;
    }
}

// Cuts short only a playing video. In the other phases it does what Skip does, so closing a
// finished card keeps the reward already reported, and a timed card still reports its end.
void DesktopAdStage::Close() {
    if (_phase == Phase::Playing) {
        // Closed before its end: no OnAdShowEnd, so no reward.
        Post("OnAdClose", _type);
        _phase = Phase::None;
        _type.clear();
        ShowCard(false);
        return;
    }
    Skip();
}

void DesktopAdStage::ClickAd() {
    if (_phase == Phase::Playing || _phase == Phase::Finished || _phase == Phase::TimedCard) Post("OnAdClick", _type);
}

// Changes neither the phase nor the game clock: an advertisement that is up goes on counting
// meanwhile.
void DesktopAdStage::AskToLeave() {
    Build();
    if (engine::GameObject* card = _leaveCard.Get()) card->SetActive(true);
}

bool DesktopAdStage::AskingToLeave() const {
    const engine::GameObject* card = _leaveCard.Get();
    return card && card->ActiveSelf();
}

void DesktopAdStage::Update() {
    if (engine::Input::SpacePressed()) Skip();
    if (_phase == Phase::None) return;
    // Unscaled time, because ShowCard holds the game clock: a countdown in game time would stand
    // still under the card and never close it.
    _remaining -= engine::Time::UnscaledDeltaTime();
    // At most one countdown runs out per frame and the overshoot is dropped: with 0.5 s of loading
    // and a frame of 0.6 s, _remaining is -0.1, yet the video gets its full 3 s.
    if (_remaining <= 0) {
        switch (_phase) {
            case Phase::Loading:
                if (settings.video == DesktopAdSettings::VideoBehaviour::FailsToLoad) {
                    Post("OnAdLoadFailed", VIDEO);
                    // The card was never shown for this request, so there is nothing to hide and
                    // no OnAdClose to post.
                    _phase = Phase::None;
                    _type.clear();
                    return;
                }
                Post("OnAdLoadSuccess", VIDEO);
                Post("OnAdShow", VIDEO);
                // Phase and length must be set before ShowCard, whose Refresh draws the ring and
                // the texts from them.
                _phase = Phase::Playing;
                _remaining = _length = settings.videoSeconds;
                ShowCard(true);
                // A video of no length ends with its start.
                if (_remaining <= 0) EndVideo();
                break;
            case Phase::Playing: EndVideo(); break;
            case Phase::Finished:
            case Phase::TimedCard: Finish(); return;
            case Phase::None: return;
        }
    }
    Refresh();
}

// The end is reported here and not when the card closes, so the reward does not depend on how the
// finished card is closed. The card stays up, with the game clock held, for closeSeconds more.
void DesktopAdStage::EndVideo() {
    Post("OnAdShowEnd", VIDEO);
    _phase = Phase::Finished;
    _remaining = settings.closeSeconds;
    Refresh();
}

void DesktopAdStage::Finish() {
    // A timed card shown to its end reports the end before the close, as a video does.
    if (_phase == Phase::TimedCard) Post("OnAdShowEnd", _type);
    Post("OnAdClose", _type);
    // Cleared before ShowCard resumes the game, so that a new advertisement requested during the
    // resume finds the stage free. The messages above still needed _type.
    _phase = Phase::None;
    _type.clear();
    ShowCard(false);
}

void DesktopAdStage::Build() {
    // The canvas marks the interface as built, so callers can ask for it each time; everything is
    // made once and starts hidden.
    if (_canvas) return;
    engine::Canvas* canvas = VexFramework::CanvasExtensions::CreateOverlayCanvas("Canvas", GetTransform(), SORTING_ORDER);
    RectTransform* root = canvas->Rect();
    _canvas = canvas;
    // The listeners keep this reference and ask it at each press, so a press after the stage is
    // gone does nothing.
    const engine::Ref<DesktopAdStage> self(this);

    // The card: a dark screen that takes every touch, the card in the middle.
    RectTransform* card = RectTransform::Create("AdCard", root);
    card->Fill();
    AddImage(card, nullptr, true)->color = Color{0.04f, 0.05f, 0.15f, 0.94f};
    _card = card->GetGameObject();
    RectTransform* panel = Node("Panel", card, {0, 0}, {600, 780});
    AddImage(panel, "sprites/desktop_ad_card.svg", true);
    // The panel itself is the advertisement: a touch on it counts as a click. The screen and ring
    // images leave touches to it, while the done and close buttons catch their own.
    panel->GetGameObject()->AddComponent<engine::Button>()->AddListener([self] {
        if (DesktopAdStage* stage = self.Get()) stage->ClickAd();
    });
    _title = AddText(Node("Title", panel, {0, 336}, {520, 70}), 44);
    _caption = AddText(Node("Caption", panel, {0, 250}, {540, 40}), 26, CAPTION);
    _caption->SetText("桌面演示 · 设备上这里播放广告");
    AddImage(Node("Screen", panel, {0, 40}, {260, 260}), "sprites/desktop_ad_track.svg");
    auto* ring = AddImage(Node("Ring", panel, {0, 40}, {260, 260}), "sprites/desktop_ad_ring.svg");
    // Needed for fillAmount, through which Refresh draws the countdown.
    ring->type = engine::ImageType::Filled;
    _ring = ring;
    _count = AddText(Node("Count", panel, {0, 62}, {240, 120}), 96);
    _unit = AddText(Node("Unit", panel, {0, -18}, {220, 36}), 24, CAPTION);
    _situationText = AddText(Node("Situation", panel, {0, -160}, {540, 40}), 28, CAPTION);
    _hint = AddText(Node("Hint", panel, {0, -330}, {540, 36}), 24, CAPTION);

    RectTransform* done = Node("Done", panel, {0, -245}, {300, 96});
    AddImage(done, "sprites/desktop_ad_button.svg", true);
    // Refresh shows this button only on a finished card, where Skip means closing it.
    done->GetGameObject()->AddComponent<engine::Button>()->AddListener([self] {
        if (DesktopAdStage* stage = self.Get()) stage->Skip();
    });
    AddText(Node("Label", done, {0, 4}, {280, 60}), 36)->SetText("关闭");
    _doneButton = done->GetGameObject();

    RectTransform* close = Node("Close", panel, {262, 352}, {64, 64});
    AddImage(close, "sprites/desktop_ad_close.svg", true);
    close->GetGameObject()->AddComponent<engine::Button>()->AddListener([self] {
        if (DesktopAdStage* stage = self.Get()) stage->Close();
    });
    _closeButton = close->GetGameObject();
    card->GetGameObject()->SetActive(false);

    // The banner strip, at the bottom unless asked for the top, as wide as the portrait layout.
    RectTransform* banner = RectTransform::Create("AdBanner", root);
    banner->Place({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {BANNER_WIDTH, BANNER_HEIGHT});
    AddImage(banner, "sprites/desktop_ad_banner.svg", true);
    // Posts directly, since ClickAd speaks for the card and depends on its phase, which a banner
    // does not have.
    banner->GetGameObject()->AddComponent<engine::Button>()->AddListener([self] {
        if (DesktopAdStage* stage = self.Get()) stage->Post("OnAdClick", BANNER);
    });
    RectTransform* text = RectTransform::Create("Text", banner);
    text->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 6}, {480, 44});
    engine::Label* bannerLabel = AddText(text, 30, Color{0.17f, 0.18f, 0.40f, 1});
    bannerLabel->shadow = false;
    bannerLabel->SetText("横幅广告位 · 桌面演示");
    RectTransform* adTag = RectTransform::Create("Tag", banner);
    adTag->Place({1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-64, 31}, {40, 22});
    engine::Label* tagLabel = AddText(adTag, 16);
    tagLabel->shadow = false;
    tagLabel->SetText("广告");
    RectTransform* bannerClose = RectTransform::Create("Close", banner);
    // x counts from the banner's right edge to the button's centre: -30 with a width of 44 leaves
    // 8 units free beside it.
    bannerClose->Place({1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-30, 0}, {44, 44});
    AddImage(bannerClose, "sprites/desktop_ad_close.svg", true);
    bannerClose->GetGameObject()->AddComponent<engine::Button>()->AddListener([self] {
        DesktopAdStage* stage = self.Get();
        if (!stage) return;
        stage->HideBanner();
        stage->Post("OnAdClose", BANNER);
    });
    _banner = banner->GetGameObject();
    banner->GetGameObject()->SetActive(false);
    BuildLeaveCard(root);
}

void DesktopAdStage::BuildLeaveCard(engine::Transform* root) {
    const engine::Ref<DesktopAdStage> self(this);
    RectTransform* card = RectTransform::Create("LeaveCard", root);
    card->Fill();
    AddImage(card, nullptr, true)->color = Color{0, 0, 0, 0.6f};
    RectTransform* panel = Node("Panel", card, {0, 0}, {560, 400});
    AddImage(panel, "sprites/dialog_card_leave.svg", true);
    AddText(Node("Title", panel, {0, 138}, {480, 60}), 42)->SetText("退出游戏？");
    AddText(Node("Caption", panel, {0, 52}, {500, 40}), 28, CAPTION)->SetText("进度已自动保存，下次回来接着玩");
    RectTransform* stay = Node("Stay", panel, {0, -48}, {300, 96});
    AddImage(stay, "sprites/desktop_ad_button.svg", true);
    AddText(Node("Label", stay, {0, 4}, {280, 60}), 36)->SetText("继续游戏");
    stay->GetGameObject()->AddComponent<engine::Button>()->AddListener([self] {
        if (DesktopAdStage* stage = self.Get())
            if (engine::GameObject* leave = stage->_leaveCard.Get()) leave->SetActive(false);
    });
    RectTransform* quit = Node("Leave", panel, {0, -138}, {240, 56});
    // Fully transparent: it is there to give the bare text an area that takes touches.
    AddImage(quit, nullptr, true)->color = Color{0, 0, 0, 0};
    AddText(Node("Label", quit, {0, 0}, {240, 44}), 30, CAPTION)->SetText("退出");
    quit->GetGameObject()->AddComponent<engine::Button>()->AddListener([] { engine::Application::Quit(); });
    _leaveCard = card->GetGameObject();
    card->GetGameObject()->SetActive(false);
}

void DesktopAdStage::ShowCard(bool shown) {
    Build();
    engine::GameObject* card = _card.Get();
    if (!card) return;
    // Read before SetActive, so the clock and the pause change only when the card really appears
    // or goes; showing it twice in a row holds the clock once.
    const bool wasShown = card->ActiveSelf();
    card->SetActive(shown);
    // Forgets which texts are up. Two timed cards of 2 s in a row give Refresh the same number,
    // and the second would otherwise keep the first one's title.
    _shownTexts = -1;
    if (shown) Refresh();
    if (shown == wasShown) return;
    // A device's full-screen advertisement sends the game to the background and stops it there; the
    // card does the same, so a game-time countdown behind it waits for the player's return.
    engine::Time::HoldGameClock(shown);
    if (engine::Runtime* runtime = engine::Runtime::Current()) runtime->DeliverPause(shown);
}

// Without this, a stage destroyed with its card up would leave the game clock held.
void DesktopAdStage::OnDestroy() {
    if (_card && _card->ActiveSelf()) engine::Time::HoldGameClock(false);
}

void DesktopAdStage::Refresh() {
    if (!_card || !_card->ActiveSelf()) return;
    const bool video = _type == VIDEO;
    const bool finished = _phase == Phase::Finished;
    const double left = std::max(0.0, _remaining);
    // The ring fills as the time runs out: 0.75 s left of 3 s gives 1 - 0.25 = 0.75. A finished
    // card or one of no length shows it full, which also keeps the division from a zero length.
    if (engine::Image* ring = _ring.Get())
        ring->fillAmount = finished || _length <= 0 ? 1.f : static_cast<float>(1.0 - left / _length);
    // The texts change only with the whole second shown or the phase: no text is made every frame.
    const int shown = static_cast<int>(std::ceil(left)) * 8 + static_cast<int>(_phase);
    // The second takes steps of 8 and the phase fills the gap, so 3 s left gives 24 plus the
    // phase. This tells all states apart as long as the phase values stay below 8.
    if (shown == _shownTexts) return;
    _shownTexts = shown;
    if (engine::Label* title = _title.Get()) title->SetText(TitleOf(_type));
    if (engine::Label* situation = _situationText.Get())
        situation->SetText(_situation.empty() ? std::string("场景：未指明") : "场景：" + _situation);
    // Seconds are rounded up: 2.1 s left shows 3, and 1 stays until the time is used up.
    if (engine::Label* count = _count.Get()) {
        count->fontSize = finished ? 44 : 96;
        count->color = finished ? GOLD : Color::White();
        count->SetText(finished ? std::string("奖励已发放") : std::to_string(static_cast<int>(std::ceil(left))));
        // With the unit line hidden, the message moves down to 40, the height of the ring's
        // centre.
        count->GetTransform()->SetLocalPosition({0, finished ? 40.f : 62.f, 0});
    }
    if (engine::Label* unit = _unit.Get()) {
        unit->GetGameObject()->SetActive(!finished);
        unit->SetText(video ? "秒后发放奖励" : "秒后关闭");
    }
    if (engine::Label* hint = _hint.Get()) {
        if (finished)
            hint->SetText("点“关闭”或按空格键返回游戏");
        else if (video)
            hint->SetText("空格键：直接看完 · 右上角 ×：中途关闭（无奖励）");
        else
            hint->SetText("倒计时结束自动关闭 · 空格键：立即关闭");
    }
    if (engine::GameObject* done = _doneButton.Get()) done->SetActive(finished);
}
