/*
 * Drives a dialog's life through its object's active state and the animator's IsOpen flag.
 * Enabling it starts a routine that reports when the Open state has played out. Close clears the
 * flag and starts a second routine, which waits for the Close state, deactivates the object and
 * calls OnClose.
 */
#include "framework/dialog_base.h"

#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

namespace VexFramework {
namespace {
constexpr const char* IS_OPEN = "IsOpen";
constexpr const char* OPEN_STATE = "Open";
constexpr const char* CLOSE_STATE = "Close";
}  // namespace

void DialogBase::Awake() {
    animator = GetComponent<engine::AnimationController>();
    AwakeProc();
}

void DialogBase::Start() {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(GetTransform())) {
        rect->Place({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
        rect->SetLocalPosition({0, 0, 0});
        rect->SetLocalScale(engine::Vec3::One());
    }
    StartProc();
}

void DialogBase::OnEnable() {
    GetTransform()->SetAsLastSibling();
    StartRoutine(WatchOpening());
    onDialogShow(this);
    OnEnableProc();
}

void DialogBase::OnDisable() { OnDisableProc(); }

bool DialogBase::IsClosing() const {
    // Without an animator or the flag this is false, as such a dialog has no closing phase to be
    // in.
    const engine::AnimationController* a = animator.Get();
    return a && a->HasBool(IS_OPEN) && !a->GetBool(IS_OPEN);
}

engine::Routine DialogBase::WatchOpening() {
    engine::AnimationController* a = animator.Get();
    // With no Open state to wait for, the dialog counts as opened straight away.
    if (!a || !a->HasState(OPEN_STATE)) {
        OnPopAnimEnd();
        co_await engine::NextFrame();
        co_return;
    }
    for (;;) {
        // Read again after each wait, because the animator may be gone by the next frame.
        a = animator.Get();
        if (!a) co_return;
        // Both tests are needed: a finished time counts only while the Open state is the current
        // one.
        if (a->IsInState(OPEN_STATE) && a->NormalizedTime() >= 1) {
            OnPopAnimEnd();
            co_await engine::NextFrame();
            co_return;
        }
        co_await engine::NextFrame();
    }
}

void DialogBase::Close() {
    engine::AnimationController* a = animator.Get();
    // A second Close during the animation stops here, so it starts no second waiting routine.
    if (a && !a->GetBool(IS_OPEN)) return;  // already closing
    if (a) {
        a->SetBool(IS_OPEN, false);
        StartRoutine(WaitForClosing());
        return;
    }
    // Hidden before OnClose, so a listener that shows this dialog again is not undone by the
    // deactivation.
    GetGameObject()->SetActive(false);
    OnClose();
}

engine::Routine DialogBase::WaitForClosing() {
    // Stays true when there is no Close state, and the dialog then hides without waiting.
    bool wantToClose = true;
    engine::AnimationController* a = animator.Get();
    if (a && a->HasState(CLOSE_STATE)) {
        for (;;) {
            a = animator.Get();
            if (!a || (a->IsInState(CLOSE_STATE) && a->NormalizedTime() >= 1)) break;
            wantToClose = !a->GetBool(IS_OPEN);
            co_await engine::NextFrame();
        }
    }
    if (!wantToClose) co_return;  // opened again before the closing animation ended
    GetGameObject()->SetActive(false);  // stops this routine once it next waits; it does not wait again
    OnClose();
}

void DialogBase::OnClose() {
    // Calling an empty std::function would throw, so a dialog without a listener is let through.
    if (closeListener) closeListener();
}

}  // namespace VexFramework
