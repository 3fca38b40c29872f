#pragma once
// Marks a canvas as one that takes pointer hits; without it the canvas is drawn but never touched.

#include "engine/core/component.h"

namespace engine {

class Graphic;
struct Vec2;

class RayCaster : public Component {
public:
    ENGINE_COMPONENT(RayCaster)

    // The top-most hit-able graphic of this canvas under a screen point, or nullptr.
    Graphic* Raycast(Vec2 screen) const;
};

}  // namespace engine
