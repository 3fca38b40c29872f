/*
 * Runs a toast as one tween sequence on the group's element. Show resets the element and queues
 * rise with fade-in, hold and fade-out; the completion callback resets it again and hides it.
 * RewindAndStop serves both ends, cutting off a running toast and clearing up a finished one.
 */
#include "framework/tip_text.h"

#include "engine/core/transform.h"
#include "engine/tween/tweens.h"

namespace VexFramework {

void TipText::RewindAndStop() {
    _sequence.Rewind();
    _sequence.Kill();
    _sequence = engine::Sequence();
    if (engine::OpacityGroup* g = group.Get()) engine::Tweens::Kill(g);
}

void TipText::Show(std::string text) {
    engine::OpacityGroup* g = group.Get();
    if (!g) return;
    if (engine::Label* label = tipText.Get()) label->SetText(std::move(text));
    g->alpha = 0;
    g->GetGameObject()->SetActive(true);
    RewindAndStop();

    engine::Transform* element = g->GetTransform();
    // Has to be read after the rewind: a toast cut off 25 units up would otherwise send the next
    // one to 75 instead of 50.
    const engine::Vec3 up = element->LocalPosition() + engine::Vec3(0, RISE, 0);
    engine::Ref<TipText> self(this);
    _sequence = engine::Tweens::NewSequence();
    _sequence.Append(engine::Tweens::Fade(g, 1, FADE_IN_SECONDS))
        .Join(engine::Tweens::MoveLocal(element, up, FADE_IN_SECONDS))
        .AppendInterval(HOLD_SECONDS)
        .Append(engine::Tweens::Fade(g, 0, FADE_OUT_SECONDS))
        .SetUpdate(true)
        .SetTarget(engine::Ref<engine::Object>(g))
        .OnComplete([self] {
            TipText* me = self.Get();
            if (!me) return;
            // Rewinding puts the element back where the next toast starts from.
            me->RewindAndStop();
            if (engine::OpacityGroup* group = me->group.Get()) group->GetGameObject()->SetActive(false);
        });
}

}  // namespace VexFramework
