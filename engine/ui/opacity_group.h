#pragma once
// Fades a whole subtree of the user interface, and can make it ignore or block touches.

#include "engine/core/component.h"
#include "engine/core/opacity.h"

namespace engine {

class OpacityGroup : public Component, public IOpacity {
public:
    ENGINE_COMPONENT(OpacityGroup)

    float alpha = 1;
    // False: touches pass through this subtree as if it were not there.
    bool blocksRaycasts = true;
    // False: buttons and sliders inside do not react (they are still drawn and still block).
    bool interactable = true;

    float Opacity() const override { return alpha; }
    void SetOpacity(float a) override { alpha = a; }
};

}  // namespace engine
