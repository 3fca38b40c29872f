#pragma once
// The game-over dialog: the game's score counting up with a floating, fading copy, the best score
// with the new-record ribbon, and the progress toward the next withdrawal tier (the videos that tier
// needs, as a bar and a percentage, beside its amount). While it is open the HUD's cash counter is
// lifted above it; closing puts the counter back. Its main action starts the next game.

#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "framework/dialog_base.h"
#include "player/withdraw_config.h"

namespace engine {
class Button;
class GameObject;
class Label;
class ParticleSystem;
class RichTextLabel;
class SkeletonGraphic;
class Slider;
}  // namespace engine

class PassBorderUI : public VexFramework::DialogBase {
public:
    ENGINE_COMPONENT(PassBorderUI)

    // Parts of the template, below the dialog's root.
    static constexpr const char* CARD = "Card";
    static constexpr const char* SCORE = "Card/Score";
    static constexpr const char* SCORE_BURST = "Card/ScoreBurst";
    static constexpr const char* TOP_SCORE = "Card/Best/Score";
    static constexpr const char* NEW_RECORD = "Card/NewRecord";
    static constexpr const char* NEW_RECORD_TEXT = "Card/NewRecord/Text";
    static constexpr const char* TIER_BAR = "Card/Tier/Bar";
    static constexpr const char* TIER_FULL = "Card/Tier/Bar/Full";
    static constexpr const char* TIER_PERCENT = "Card/Tier/Percent";
    static constexpr const char* TIER_CASH = "Card/Tier/Cash";
    static constexpr const char* GET_CASH = "Card/Tier/Get";
    static constexpr const char* GET_CASH_GRAY = "Card/Tier/GetGray";
    static constexpr const char* RESTART = "Card/Restart";

    static constexpr float COUNT_UP_SECONDS = 1;
    static constexpr double FLOAT_AFTER_SECONDS = 1;
    static constexpr double FADE_STEP_SECONDS = 0.05;
    static constexpr float FADE_STEP = 0.05f;
    static constexpr const char* TAKEN_TOAST = "已领取，再来一局游戏吧~";

    engine::Ref<engine::RichTextLabel> txtScore;
    engine::Ref<engine::Label> txtTopScore;
    engine::Ref<engine::Slider> redEnvelope;
    engine::Ref<engine::Label> redSliderPercent;
    engine::Ref<engine::GameObject> redSliderFull;
    engine::Ref<engine::GameObject> btnRedEnvelope;
    engine::Ref<engine::GameObject> btnRedEnvelopeGray;
    engine::Ref<engine::Label> txtRedPackCash;
    engine::Ref<engine::ParticleSystem> curScorePar;
    engine::Ref<engine::SkeletonGraphic> newRecordAnim;
    engine::Ref<engine::Button> btnRestart;
    bool isGet = false;
    // The current tier: a copy, so that a tier list arriving meanwhile cannot leave it dangling.
    bool hasWithdrawConfig = false;
    WithdrawConfig withdrawConfig;
    int32_t id = 0;
    engine::Ref<engine::RichTextLabel> ScoreAnim;
    engine::Vec3 originTransformPos;

    void AwakeProc() override;
    void OnEnableProc() override;
    void OnDisableProc() override;
    void Restart();
    void AddRedPackCash();
    void RefreshRedPackStatus();
    void ShowGetCashButton();

    // The tier progress of `have` videos of `need` (both counted from the tier before): the bar's
    // value (nullopt: full, the bar is left as it is) and the text ("33.3%", "0%", "100%").
    struct Progress {
        bool full = false;
        float bar = 0;
        std::string text;
    };
    static Progress TierProgress(float have, float need);
    // Fen as yuan in the shortest form: 30 → "0.3", 100 → "1", 5 → "0.05".
    static std::string Yuan(int32_t fen);

private:
    engine::Routine ShowScoreAnim();
    static engine::Routine SetTextAlphaDown(engine::Ref<engine::RichTextLabel> text);

    engine::RoutineHandle _countUp;
};
