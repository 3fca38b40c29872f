#pragma once
// The heads-up display of the game scene: current and best score with their count-up and new-best
// effects, the floating score of each placement, the line-clear tips, the refresh button with its
// item count and the refresh hint. One per game scene, reached through `inst`; its scene
// references are set by the scene builder.

#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "puzzle/block_color_type.h"
#include "puzzle/game_show_tips_type.h"
#include "puzzle/i_board_hud.h"

namespace engine {
class GameObject;
class Label;
class ParticleSystem;
class RichTextLabel;
class SkeletonGraphic;
class Transform;
}  // namespace engine

class GameUIManager : public engine::Component, public IBoardHud {
public:
    ENGINE_COMPONENT(GameUIManager)

    static inline engine::Ref<GameUIManager> inst;

    // Scene references.
    engine::Ref<engine::SkeletonGraphic> startAnim;
    engine::Ref<engine::GameObject> refreshTopAnimTemplate;  // cloned once into refreshTopAnim
    engine::Ref<engine::SkeletonGraphic> refreshTopAnim;
    engine::Ref<engine::SkeletonGraphic> refreshTopNew;
    engine::Ref<engine::SkeletonGraphic> refreshHint;
    engine::Ref<engine::SkeletonGraphic> refreshLimitAnim;
    engine::Ref<engine::RichTextLabel> crushScore;  // template of the score pop-up
    std::array<std::string, 5> crushScoreColor;     // gradient presets by BlockColorType
    engine::Ref<engine::RichTextLabel> topScore;
    engine::Ref<engine::RichTextLabel> curScore;
    engine::Ref<engine::RichTextLabel> rotateItem;
    engine::Ref<engine::ParticleSystem> refreshPar;
    engine::Ref<engine::Transform> refreshButton;
    engine::Ref<engine::Transform> refreshImgAdd;
    engine::Ref<engine::Transform> refreshIcon;
    engine::Ref<engine::Transform> eliminateTrans;  // the tip animations, in GameShowTipsType order
    engine::Ref<engine::Transform> topInfo;         // the top bar's right side, home of the cash counter
    engine::Ref<engine::Transform> getCashButton;   // the withdrawal button
    engine::Ref<engine::Transform> cash;            // the cash counter (coin and balance)
    engine::Ref<engine::Label> txtCash;

    bool isShowTopScoreAnim = false;

    void Awake() override;
    void Update() override;

    void Inits();
    void SetCurScore(int score, int addScore) override;
    // Decides from the last clear whether the placement's score floats up, and shows it.
    void ShowCrushScore(BlockColorType color) override;
    void ShowCrushScore(int num, BlockColorType color = BlockColorType::green);
    void SetShowTips(GameShowTipsType tipsType) override;
    // Counts a label up from startValue to targetValue within about maxDuration seconds.
    static engine::Routine NumAdd(engine::Ref<engine::RichTextLabel> txt, int startValue, int targetValue,
                                  float maxDuration);
    void RefreshItem();
    // What a watched "RefreshBlock" video grants: two items, one refill fewer, an envelope amount.
    void VideoRefill();
    // The settings and withdrawal buttons.
    void OnSetting();
    void GetCash();
    // The end-of-game decision as if nothing fitted (for a give-up control).
    void ForceFail();
    // The balance in yuan with two decimals; rewritten only when it changed.
    void RefreshCash();
    void RefreshBlock();
    void SetRefreshButton(bool flag);
    void RefreshHint(bool isActive) override;
    void CloseRefreshHint() override;
    void PlayAnimation(engine::SkeletonGraphic* animation, bool loop = false);
    void PlayStartAnim();
    void CloseStartAnim();
    // The online red-envelope button's handler.
    void RedEnvelope();
    // The banner retry: BANNER_RETRY_SECONDS of game time later, the banner at the bottom again.
    void TryShowBanner();

    // Count-ups are 0.05 s apart.
    static constexpr double NUM_ADD_STEP = 0.05;
    static constexpr double TIPS_SHOW_SECONDS = 2.0;
    static constexpr double BANNER_RETRY_SECONDS = 30.0;
    static constexpr double UPLOAD_AFTER_SECONDS = 1.0;
    static constexpr int32_t ITEMS_PER_VIDEO = 2;
    static constexpr const char* REFRESH_SITUATION = "RefreshBlock";
    static constexpr const char* RED_ENVELOPE_BUTTON = "RedEnvelope";  // below the HUD's root
    static constexpr const char* NO_REFILL_TOAST = "消耗太快了，物资还在运送中~";
    // Where the refill's flying icon starts, in HUD units.
    static constexpr engine::Vec3 REFILL_ICON_START{0, -170, 0};
    static constexpr double TOP_NEW_START_SECONDS = 0.8;
    static constexpr float TOP_NEW_MOVE_SECONDS = 0.4f;
    // Where the new-best marker settles, from the best score's parent, in world units.
    static constexpr engine::Vec3 TOP_NEW_OFFSET{-0.7f, -0.2f, 0};
    // Where the burst and the marker first appear, in HUD units.
    static constexpr engine::Vec3 TOP_ANIM_POSITION{0, 50, 0};
    static constexpr float CRUSH_SCORE_RISE = 3;     // world units above the placed piece
    static constexpr float CRUSH_SCORE_MAX_X = 2.6f;  // and never nearer the screen's side than this

private:
    engine::Routine CloseTipsLater();
    engine::Routine ShowBannerLater();
    engine::Routine DelayUpload();
    void FlyRefillIcon();
    engine::Routine MoveTopNew();
    // The best score's parent, where the new-best marker settles.
    engine::Transform* TopScoreHome() const;
    // Puts the marker in its place beside the best score, pulsing.
    void SettleTopNew();
    void StartCount(engine::RoutineHandle& running, const engine::Ref<engine::RichTextLabel>& label, int from,
                    int to);
    // A world point (as the main camera sees it) in the HUD's own space, and back.
    engine::Vec3 WorldToHud(engine::Vec3 world) const;
    engine::Vec3 HudToWorld(engine::Vec3 hud) const;
    static void ApplyGradient(engine::RichTextLabel& label, const std::string& preset);

    engine::RoutineHandle _tipsRoutine;
    engine::RoutineHandle _curCount;
    engine::RoutineHandle _topCount;
    engine::RoutineHandle _topNewRoutine;
    engine::RoutineHandle _bannerRetry;
    float _refreshTime = 0;
    // The cash display (and its buttons) shows only in the cash-reward build.
    void ApplyCashBuild();
    void Start() override;
    int32_t _shownCash = -1;
};
