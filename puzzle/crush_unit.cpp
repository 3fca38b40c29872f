/*
 * Plays a unit's appear animation as a two-step tween sequence on its transform.
 */
#include "puzzle/crush_unit.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"

void CrushUnit::Init() {
    engine::Transform* transform = GetTransform();
    // Earlier tweens go first, so a repeated Init does not leave two of them writing the scale.
    engine::Tweens::Kill(transform);
    engine::Tweens::NewSequence()
        .Append(engine::Tweens::Scale(transform, engine::Vec3{0, 0, 0}, 0))
        .Append(engine::Tweens::Scale(transform, engine::Vec3::One(), APPEAR_SECONDS).SetEase(engine::Ease::OutBack))
        .SetTarget(engine::Ref<engine::Object>(transform));
}
