#pragma once
// The engine demo scene: a board that fills where the player taps or drops a tray piece, a HUD
// canvas with a gold score, a button that changes the colour of the next block, a ring timer, a
// progress slider and a scrolling strip of colour chips, and a clock driven by a routine. It stands
// in until the game scene exists and gives the harness something to drive.

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/text_label.h"

namespace engine {
class AudioSource;
class Image;
class Label;
class RichTextLabel;
class Slider;
}  // namespace engine

namespace demo {

class DemoDirector : public engine::Component, public engine::IColliderPointerHandler {
public:
    ENGINE_COMPONENT(DemoDirector)

    static constexpr int SIZE = 9;
    static constexpr float SPACING = 0.74f;

    void Awake() override;
    void Start() override;

    // Tapping the board fills the square under the pointer with the current colour.
    void OnMouseDown() override;
    // Fills the square under a world point; false when there is none or it is taken.
    bool FillAt(engine::Vec3 world, int color);
    // The button's handler: the next colour.
    void NextColor();
    // An effect by its key in the resource registry ("btn", "game_puzzlesPut", ...).
    void PlaySound(const char* key);

    const std::vector<int>& Filled() const { return _filled; }
    int SecondsShown() const { return _seconds; }
    int CurrentColor() const { return _color; }

private:
    engine::Routine CountSeconds();
    void BuildBoard();
    void BuildTray();
    void BuildHud();
    void ShowCount();
    void PlayEffects(engine::Vec3 at, int color);

    engine::Ref<engine::Transform> _board;
    engine::Ref<engine::TextLabel> _clock;
    engine::Ref<engine::RichTextLabel> _score;
    engine::Ref<engine::Image> _swatch;
    engine::Ref<engine::Image> _ring;
    engine::Ref<engine::Slider> _progress;
    engine::Ref<engine::AudioSource> _effects;
    std::vector<int> _filled;
    std::array<bool, SIZE * SIZE> _occupied{};
    int _seconds = 0;
    int _color = 0;
};

// Registers the demo as a scene and its harness state.
void RegisterDemoScene();

}  // namespace demo
