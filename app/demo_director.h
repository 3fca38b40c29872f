#pragma once
// The engine demo scene: a board of empty cells that fills where the player taps, pieces bobbing in
// the tray, and a clock label driven by a routine. It stands in until the game scene exists and
// gives the harness something to drive.

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/text_label.h"

namespace demo {

class DemoDirector : public engine::Component {
public:
    ENGINE_COMPONENT(DemoDirector)

    static constexpr int SIZE = 9;
    static constexpr float SPACING = 0.74f;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Squares filled so far, by id (row × 9 + column).
    const std::vector<int>& Filled() const { return _filled; }
    int SecondsShown() const { return _seconds; }

private:
    engine::Routine CountSeconds();
    void BuildBoard();
    void BuildTray();
    void FillAt(engine::Vec3 world);

    engine::Ref<engine::Transform> _board;
    engine::Ref<engine::TextLabel> _clock;
    engine::Ref<engine::TextLabel> _counter;
    std::vector<int> _filled;
    std::array<bool, SIZE * SIZE> _occupied{};
    int _seconds = 0;
    int _nextColor = 0;
};

// Registers the demo as a scene and its harness state.
void RegisterDemoScene();

}  // namespace demo
