#pragma once
// Base of everything on the board that can be cleared. isPreCrush marks a unit that lies in a full
// line of the last clear and is about to vanish; the fit tests count its square as free.

#include "engine/core/component.h"

class CrushUnit : public engine::Component {
public:
    static constexpr float APPEAR_SECONDS = 0.5f;

    bool isPreCrush = false;

    // The appear animation: scale 0 at once, then up to 1 over half a second.
    virtual void Init();
};
