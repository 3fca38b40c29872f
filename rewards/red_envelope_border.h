#pragma once
// The video red envelope, offered online from the HUD and at the start of a game. Openers follow
// one order: ShowDialog (which clears the close listener), their close listener, then Init. The
// get button asks for a rewarded video; a watched video pays the drawn amount once, plays the
// reward effect and closes the dialog at once. The close control appears after a second.

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "framework/dialog_base.h"

namespace engine {
class Button;
class GameObject;
class Label;
}  // namespace engine

class RedEnvelopeBorder : public VexFramework::DialogBase {
public:
    ENGINE_COMPONENT(RedEnvelopeBorder)

    // Parts of the template, below the dialog's root.
    static constexpr const char* CARD = "Card";
    static constexpr const char* TITLE = "Card/Title";
    static constexpr const char* GET_BUTTON = "Card/Get";
    static constexpr const char* CLOSE_BUTTON = "Card/Close";

    static constexpr const char* START_TITLE = "开局红包";
    static constexpr const char* ONLINE_TITLE = "在线红包";
    static constexpr const char* START_SITUATION = "RedEnvelope_Start";
    static constexpr const char* ONLINE_SITUATION = "RedEnvelope";
    static constexpr double CLOSE_AFTER_SECONDS = 1;
    static constexpr double UPLOAD_AFTER_SECONDS = 1;

    // The envelope of the last showing was taken; read by the openers' close listeners.
    static bool isGet;  // defined beside its reset for the end of a run

    engine::Ref<engine::GameObject> btnClose;
    engine::Ref<engine::Label> txtTitle;

    bool IsStart() const { return _isStart; }
    // The amount drawn for this showing (fen).
    int32_t CashCount() const { return _cashCount; }

    void AwakeProc() override;
    void OnEnableProc() override;
    void Init(bool isStart = false);
    void GetRedEnvelope();
    // The balance to analytics and the server a second later; run it on something that outlives
    // the dialog. The argument is not read: the balance may have grown meanwhile.
    static engine::Routine DelayUpload(int32_t cashCount);

private:
    engine::Routine ShowBtnClose();
    // The reward of a watched video for the showing `showing`.
    void OnVideo(uint32_t showing);

    bool _isStart = false;
    int32_t _cashCount = 0;
    uint32_t _showing = 0;  // counts the showings, so a video of an earlier one pays nothing
    engine::RoutineHandle _showClose;
};
