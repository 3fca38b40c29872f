#include "puzzle/marker_pulse.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"

void MarkerPulse::Awake() { _restScale = GetTransform()->LocalScale(); }

void MarkerPulse::Replay() {
    _pulse.Kill();
    engine::Transform* transform = GetTransform();
    transform->SetLocalScale(_restScale);
    engine::SpriteRenderer* renderer = GetComponent<engine::SpriteRenderer>();
    if (renderer) renderer->color.a = 1;
    engine::Sequence pulse = engine::Tweens::NewSequence();
    pulse.Append(engine::Tweens::Scale(transform, _restScale * grownScale, period).SetEase(engine::Ease::InOutSine));
    if (renderer) pulse.Join(engine::Tweens::Fade(renderer, fadedAlpha, period).SetEase(engine::Ease::InOutSine));
    pulse.SetLoops(-1, engine::LoopType::Yoyo).SetTarget(engine::Ref<engine::Object>(transform));
    _pulse = pulse;
}

void MarkerPulse::OnDisable() { _pulse.Kill(); }
