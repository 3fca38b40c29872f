#pragma once
// The highlight marker's animation: a gentle pulse of size and opacity, looping. Replay() rewinds
// it to its first frame and plays it again; it stops while the marker is hidden.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tween/tween.h"

class MarkerPulse : public engine::Component {
public:
    ENGINE_COMPONENT(MarkerPulse)
    float period = 0.45f;      // seconds from small to large
    float grownScale = 1.08f;  // relative to the marker's own scale
    float fadedAlpha = 0.45f;

    void Awake() override;
    void Replay();
    void OnDisable() override;

private:
    // Two tweens started together with one period, rather than a sequence of both: the same frames at about
    // half the cost, and there may be a marker pulsing under every block of the piece held.
    engine::Tween _grow;
    engine::Tween _fade;
    engine::Vec3 _restScale = engine::Vec3::One();
};
