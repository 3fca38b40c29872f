#pragma once
// When the adaptation manager re-reads the screen's shape.

namespace VexFramework {

enum class ResizeType {
    OnStart = 0,        // once, when the manager first starts
    OnEnable = 1,       // every time the manager is enabled
    OnScreenChange = 2  // every frame the screen size in pixels differs from the last one seen
};

}  // namespace VexFramework
