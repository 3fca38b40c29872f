/*
 * Hides the object when its particle system stops; the callback holds a Ref, so an object already
 * gone is skipped.
 */
#include "puzzle/close_particle.h"

#include "engine/animation/particle_system.h"
#include "engine/core/game_object.h"

void CloseParticle::Start() {
    auto* system = GetComponent<engine::ParticleSystem>();
    if (!system) return;
    engine::Ref<engine::GameObject> object(GetGameObject());
    system->OnStopped([object] {
        if (engine::GameObject* target = object.Get()) target->SetActive(false);
    });
}
