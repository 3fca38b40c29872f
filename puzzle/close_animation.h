#pragma once
// Sits on an effect template: when a skeletal animation of its object (in the world or in the
// user interface) completes, the object is hidden or destroyed.

#include "engine/core/component.h"
#include "puzzle/close_type.h"

class CloseAnimation : public engine::Component {
public:
    ENGINE_COMPONENT(CloseAnimation)
    CloseType closeType = CloseType::Hide;

    void Start() override;
};
