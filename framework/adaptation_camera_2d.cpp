#include "framework/adaptation_camera_2d.h"

#include "framework/adaptation_manager.h"

namespace VexFramework {
namespace {

// Half the visible height for a design view of width × height on a screen of ratio actualRatio
// (width / height) against the design ratio.
float OrthographicSizeFor(float width, float height, float actualRatio, float defaultRatio, bool wideMode) {
    if (actualRatio <= 0 || defaultRatio <= 0) return height / 2;  // no shape known yet: the design height
    if (!wideMode) {
        // Narrower than the design: show exactly its width; otherwise exactly its height.
        if (actualRatio < defaultRatio) return width / actualRatio / 2;
        return width * (actualRatio / defaultRatio) / actualRatio / 2;
    }
    const float r = 1 / actualRatio;  // screen height / width
    if (r < defaultRatio) return height / 2;
    return height * (r / defaultRatio) / 2;
}

}  // namespace

void AdaptationCamera2D::OnScreenResize() {
    if (!_camera) _camera = GetComponent<engine::Camera>();
    engine::Camera* camera = _camera.Get();
    const AdaptationManager* manager = Manager();
    if (!camera || !manager) return;
    camera->orthographicSize =
        OrthographicSizeFor(width, height, manager->actualRatio, manager->defaultRatio, manager->wideMode);
}

}  // namespace VexFramework
