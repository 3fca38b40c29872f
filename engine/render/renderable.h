#pragma once
// Base of everything the render pass draws in world space. Drawn by camera depth, then sorting
// order, then depth in z (farther first), then hierarchy order.

#include "engine/core/component.h"

namespace engine {

class Camera;

class Renderable : public Component {
public:
    int sortingOrder = 0;

    // Draws into the current SDL renderer as seen by `camera`.
    virtual void Draw(const Camera& camera) = 0;
};

}  // namespace engine
