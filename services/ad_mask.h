#pragma once
// The full-screen overlay that covers the game while a video loads. `isMasking` is true while it is
// up; the pieces ignore drags and drops then.

#include "framework/scene_singleton.h"

class AdMask : public VexFramework::SceneSingleton<AdMask> {
public:
    ENGINE_COMPONENT(AdMask)

    // Defined beside its reset for the end of a run.
    static bool isMasking;
};
