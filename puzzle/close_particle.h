#pragma once
// Sits on a particle effect template: when the particle system stops, the object is hidden.

#include "engine/core/component.h"

class CloseParticle : public engine::Component {
public:
    ENGINE_COMPONENT(CloseParticle)

    void Start() override;
};
