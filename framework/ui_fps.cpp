/*
 * Measures the frame rate over an interval and draws it as a label on its own canvas. Update
 * gathers samples and, when the interval is full, writes textData and the colour in guiStyle.
 * LateUpdate copies those and posSize to the label, first building the canvas if there is no live
 * label.
 */
#include "framework/ui_fps.h"

#include <cstdio>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

namespace VexFramework {

void UIFps::Init() {
    leftTimer = timerInterval;
    guiStyle.textColor = engine::Color{1, 0, 0, 1};
    guiStyle.fontSize = 20;
    // These are edges, not a size: left 0, top 30, right 150, bottom 130, which makes a box of 150
    // by 100.
    posSize = {0, 30, 150, 130};
}

void UIFps::Update() {
    const float dt = engine::Time::UnscaledDeltaTime();
    if (dt <= 0) return;
    ++frames;
    leftTimer -= dt;
    // Sums rates rather than time: frames of 0.01 s and 0.04 s show (100 + 25) / 2 = 62.5, not the
    // 40 that two frames in 0.05 s would give.
    accum += 1 / dt;
    if (leftTimer > 0) return;
    const float fps = accum / static_cast<float>(frames);
    char text[48];
    std::snprintf(text, sizeof text, "FPS:%.2f", static_cast<double>(fps));
    textData = text;
    // Both limits are exclusive: exactly 20 shows yellow and exactly 25 shows green.
    if (fps < RED_BELOW)
        guiStyle.textColor = engine::Color{1, 0, 0, 1};
    else if (fps < YELLOW_BELOW)
        guiStyle.textColor = engine::Color{1, 0.92f, 0.016f, 1};
    else
        guiStyle.textColor = engine::Color{0, 1, 0, 1};
    frames = 0;
    accum = 0;
    // Restarts from the full interval, so the overshoot of a long frame is not carried over.
    leftTimer = timerInterval;
}

void UIFps::BuildOverlay() {
    engine::RectTransform* root = engine::RectTransform::Create("FpsCanvas", GetTransform());
    auto* canvas = root->GetGameObject()->AddComponent<engine::Canvas>();
    canvas->sortingOrder = SORTING_ORDER;
    // Screen pixels, as an immediate-mode overlay would draw; no ray caster, it never takes touches.
    auto* scaler = root->GetGameObject()->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 1;
    canvas->UpdateLayout();
    engine::RectTransform* rect = engine::RectTransform::Create("Fps", root);
    auto* label = rect->GetGameObject()->AddComponent<engine::Label>();
    label->alignment = engine::TextAlign::Left;
    _canvas = canvas;
    _label = label;
}

void UIFps::LateUpdate() {
    if (!_label) BuildOverlay();
    engine::Label* label = _label.Get();
    if (!label) return;
    engine::GameObject* object = label->GetGameObject();
    if (object->ActiveSelf() != isShow) object->SetActive(isShow);
    if (!isShow) return;
    // The cast holds because BuildOverlay puts the label on an object made by
    // RectTransform::Create.
    auto* rect = static_cast<engine::RectTransform*>(label->GetTransform());
    // The top-left corner from the screen's top-left corner; the canvas's y runs up.
    rect->Place({0, 1}, {0, 1}, {0, 1}, {posSize.xMin, -posSize.yMin}, {posSize.Width(), posSize.Height()});
    if (label->Text() != textData) label->SetText(textData);
    label->color = guiStyle.textColor;
    label->fontSize = static_cast<float>(guiStyle.fontSize);
}

}  // namespace VexFramework
