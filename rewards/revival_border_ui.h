#pragma once
// The revival offer: five seconds on the game's clock, shown as a shrinking ring around the seconds
// left, to watch a rewarded video and play on with new pieces and half an envelope's amount. The
// give-up control appears after 1.5 s. Closing the dialog, whichever way, hands the game back to the
// flow: play goes on after a revival, otherwise the game ends at once.

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "framework/dialog_base.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Label;
}  // namespace engine

class RevivalBorderUI : public VexFramework::DialogBase {
public:
    ENGINE_COMPONENT(RevivalBorderUI)

    // Parts of the template, below the dialog's root.
    static constexpr const char* CARD = "Card";
    static constexpr const char* REVIVE_BUTTON = "Card/Revive";
    static constexpr const char* COUNT_RING = "Card/Ring/Fill";
    static constexpr const char* COUNT_TEXT = "Card/Ring/Count";
    static constexpr const char* GIVE_UP_BUTTON = "Card/GiveUp";
    static constexpr const char* TIPS = "Card/Tips";

    static constexpr float OFFER_SECONDS = 5;
    static constexpr double STEP_SECONDS = 0.05;
    static constexpr double GIVE_UP_AFTER_SECONDS = 1.5;
    static constexpr double UPLOAD_AFTER_SECONDS = 1;
    static constexpr int32_t DIFFICULTY_DROP = 500;
    static constexpr const char* SITUATION = "Revival";

    engine::Ref<engine::Button> btnVideoRevial;
    float revivalTime = 10;
    engine::Ref<engine::Image> imgCountDown;
    engine::Ref<engine::Label> txtCountDown;
    bool isRevival = false;
    engine::Ref<engine::GameObject> btnClose;
    engine::Ref<engine::GameObject> tips;

    void AwakeProc() override;
    void OnEnableProc() override;
    // Installs the close listener.
    void Init();
    void Revival();
    void GiveUp();
    // The difficulty after a revival: 500 lower within its cycle of `cycle` points, never below the
    // cycle's start.
    static int32_t LoweredDifficulty(int32_t difficultScore, int32_t cycle);

private:
    engine::Routine RevivalForTime();
    engine::Routine ShowBtnClose();
    // The reward of a watched video (runs once per showing).
    void OnRevivalVideo();

    engine::RoutineHandle _revivalCor;
    engine::RoutineHandle _showClose;
};
