#pragma once
// Tracks the screen's width-to-height ratio against the portrait design size and tells the adapted
// components (cameras, canvas scalers) whenever it refreshes.

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "framework/resize_type.h"
#include "framework/scene_singleton.h"

namespace VexFramework {

class AdaptationManager : public SceneSingleton<AdaptationManager> {
public:
    ENGINE_COMPONENT(AdaptationManager)

    // Receivers of every refresh, each known by the id it got when added.
    class ResizeEvent {
    public:
        // Adds a receiver; returns the id that removes it.
        int Add(std::function<void()> receiver);
        // Removes the receiver with that id; unknown ids are ignored.
        void Remove(int id);
        bool HasReceivers() const { return !_receivers.empty(); }
        // Calls every receiver present now; one removed by an earlier receiver is skipped.
        void Raise();

    private:
        std::vector<std::pair<int, std::function<void()>>> _receivers;
        int _nextId = 1;
    };

    int defaultWidth = 720;
    int defaultHeight = 1280;
    ResizeType resizeType = ResizeType::OnScreenChange;
    float defaultRatio = 0;
    float actualRatio = 0;
    bool wideMode = false;
    engine::Vec2 screenSize;  // pixels at the last refresh by size change; (0, 0) until then
    ResizeEvent onScreenResize;

    // Re-reads the screen ratio, sets wideMode (landscape) and raises onScreenResize.
    void RefreshData();

    // defaultRatio and the screen ratio (no event) are ready from the moment the manager exists,
    // placed in a scene or made by Instance.
    void OnAwake() override;
    void OnCreate() override;
    // RefreshData when resizeType is OnStart.
    void OnStart() override;
    // RefreshData when resizeType is OnEnable.
    void OnEnable() override;
    // With OnScreenChange: RefreshData whenever the screen's pixel size differs from screenSize.
    void Update() override;

private:
    // The ratios without raising the event.
    void ReadRatios();
};

}  // namespace VexFramework
