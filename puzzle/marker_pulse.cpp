/*
 * Pulses a marker with two endless tweens, one of scale and one of opacity; Replay restarts both
 * from the resting look and OnDisable ends both.
 */
#include "puzzle/marker_pulse.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"

// Read once, before a pulse has changed the scale, so that repeated replays never build on a grown
// marker.
void MarkerPulse::Awake() { _restScale = GetTransform()->LocalScale(); }

void MarkerPulse::Replay() {
    _grow.Kill();
    _fade.Kill();
    engine::Transform* transform = GetTransform();
    transform->SetLocalScale(_restScale);
    engine::SpriteRenderer* renderer = GetComponent<engine::SpriteRenderer>();
    if (renderer) renderer->color.a = 1;
    // With the default values the scale goes from 1 to 1.08 of its rest in 0.45 s and back in
    // another 0.45 s.
    _grow = engine::Tweens::Scale(transform, _restScale * grownScale, period)
                .SetEase(engine::Ease::InOutSine)
                .SetLoops(-1, engine::LoopType::Yoyo);
    if (renderer)
        _fade = engine::Tweens::Fade(renderer, fadedAlpha, period)
                    .SetEase(engine::Ease::InOutSine)
                    .SetLoops(-1, engine::LoopType::Yoyo);
}

void MarkerPulse::OnDisable() {
    _grow.Kill();
    _fade.Kill();
}
