#pragma once
// A frame-rate overlay: every half second (real time) it shows the mean of the per-frame rates as
// "FPS:60.00", red below 20, yellow below 25, green otherwise. We have no immediate-mode GUI, so
// the text is a small label on an overlay canvas of its own, placed in posSize (screen pixels,
// origin top left) and styled by guiStyle.

#include <string>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "framework/scene_singleton.h"

namespace VexFramework {

struct FpsTextStyle {
    engine::Color textColor = engine::Color::White();
    int fontSize = 14;
};

class UIFps : public SceneSingleton<UIFps> {
public:
    ENGINE_COMPONENT(UIFps)
    UIFps() = default;
    // A copy builds an overlay of its own.
    UIFps(const UIFps& other)
        : SceneSingleton<UIFps>(other), timerInterval(other.timerInterval), isShow(other.isShow),
          guiStyle(other.guiStyle), posSize(other.posSize) {}

    static constexpr int SORTING_ORDER = 32767;  // over the toasts too
    static constexpr float RED_BELOW = 20;
    static constexpr float YELLOW_BELOW = 25;

    float timerInterval = 0.5f;
    bool isShow = true;
    float leftTimer = 0;
    int frames = 0;
    float accum = 0;
    std::string textData;
    FpsTextStyle guiStyle;
    engine::Rect posSize;  // xMin, yMin: top-left corner; in screen pixels

    // leftTimer = timerInterval; red 20-pixel text; posSize = (0, 30) 150 × 100. Nobody calls it
    // for you: whoever places the overlay does.
    void Init() override;
    // Counts the frame on real time and refreshes textData every timerInterval. A frame of no time
    // is not counted (its rate has no value).
    void Update() override;
    // Draws textData in posSize with guiStyle when isShow, else nothing.
    void LateUpdate() override;

    // The label that shows the text, or nullptr before the first draw.
    engine::Label* Overlay() const { return _label.Get(); }

private:
    void BuildOverlay();

    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::Label> _label;
};

}  // namespace VexFramework
