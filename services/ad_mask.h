#pragma once
// The full-screen overlay over everything while a video loads: dark with a loading tip, the game's
// clock stopped, every touch caught. The empty form is invisible and leaves the clock alone (it
// holds the game while an interstitial is up). `isMasking` is true while either form is up; the
// pieces ignore drags and drops then.

#include "engine/core/ref.h"
#include "framework/scene_singleton.h"

namespace engine {
class Canvas;
class OpacityGroup;
}  // namespace engine

class AdMask : public VexFramework::SceneSingleton<AdMask> {
public:
    ENGINE_COMPONENT(AdMask)

    static constexpr int SORTING_ORDER = 32765;
    static constexpr float MASK_ALPHA = 0.78f;
    static constexpr float TIP_FONT_SIZE = 45;

    // Defined beside its reset for the end of a run.
    static bool isMasking;

    void Show();
    void ShowEmpty();
    void Hide();
    void CreateMask();

    // The dark form is up (for the harness and tests).
    bool IsDark() const;
    // The text of the loading tip for the system's language.
    static const char* TipText();

private:
    engine::Ref<engine::Canvas> _maskCanvas;
    engine::Ref<engine::OpacityGroup> _canvasGroup;
    float _timeScale = 1;
    bool _clockHeld = false;  // the dark form has stopped the clock and saved its scale
};
