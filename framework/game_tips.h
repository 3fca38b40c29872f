#pragma once
// The toast service: PopTips shows a one-line notice over everything. Its layer (an overlay
// canvas above every other one, with the single toast element) is built under this object on the
// first toast, so no screen needs to contain it.

#include <string>

#include "engine/core/ref.h"
#include "engine/ui/canvas.h"
#include "framework/scene_singleton.h"
#include "framework/tip_text.h"

namespace VexFramework {

class GameTips : public SceneSingleton<GameTips> {
public:
    ENGINE_COMPONENT(GameTips)
    GameTips() = default;
    // A copy builds a layer of its own on its first toast.
    GameTips(const GameTips& other) : SceneSingleton<GameTips>(other) {}

    static constexpr int SORTING_ORDER = 32766;  // above every other canvas
    static constexpr float FONT_SIZE = 45;
    static constexpr const char* BACKGROUND_SPRITE = "GUI/bg_tip";

    // Shows `text` as the toast, replacing any toast on screen; builds the layer first when needed.
    void PopTips(std::string text);
    // Builds the layer: "TipCanvas" (overlay canvas, 720 × 1280 expand scaler, ray caster) with
    // "Tips" (the background image at its native size, a fade group and the TipText) holding
    // "Label" (45-point centred white text). A missing background sprite is logged. Nothing once built.
    void Create();

    // The layer and the toast, or nullptr before the first toast.
    engine::Canvas* TipCanvas() const { return _canvas.Get(); }
    TipText* Tip() const { return _tipText.Get(); }

private:
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<TipText> _tipText;
};

}  // namespace VexFramework
