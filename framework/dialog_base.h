#pragma once
// Base of every pop-up dialog: the component on the root of a dialog template. A dialog stretches
// to the dialog canvas, rises above the other dialogs when shown, reports the end of its opening
// animation, plays its closing animation before it hides, and then calls its close listener (so
// the listener may show another dialog, or this one again).
//
// A template may carry an animation controller with a bool "IsOpen" (default true), a state "Open"
// entered when shown and a state "Close" entered when "IsOpen" turns false (DialogPopAnimation
// gives a template both). Without one a dialog closes at once.

#include <functional>

#include "engine/animation/animation_controller.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace VexFramework {

class DialogBase : public engine::Component {
public:
    // Raised every time any dialog is shown.
    static inline std::function<void(DialogBase*)> onDialogShow = [](DialogBase*) {};

    // Runs once each time the dialog finishes closing through Close; kept until replaced.
    std::function<void()> closeListener;
    engine::Ref<engine::AnimationController> animator;

    virtual void Close();
    virtual void AwakeProc() {}
    virtual void StartProc() {}
    virtual void OnEnableProc() {}
    virtual void OnDisableProc() {}
    virtual void OnPopAnimEnd() {}
    virtual void OnClose();

    void SetCloseListener(std::function<void()> listener) { closeListener = std::move(listener); }
    // For close buttons: Close().
    void ClickClose() { Close(); }
    bool IsClosing() const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine WatchOpening();
    engine::Routine WaitForClosing();
};

}  // namespace VexFramework
