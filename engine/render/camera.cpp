/*
 * Picks the main camera from the registry and converts between world units, with y up, and screen
 * pixels, with y down. The conversions share ScreenSize and one scale for both axes, so a wider
 * screen shows more of the world instead of stretching it.
 */
#include "engine/render/camera.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/core/game_object.h"
#include "engine/render/camera_registry.h"
#include "engine/render/display.h"

namespace engine {

Camera* Camera::Main() {
    Engine* e = Engine::Current();
    CameraRegistry* registry = e ? e->FindService<CameraRegistry>() : nullptr;
    if (!registry) return nullptr;
    Camera* first = nullptr;
    // The list need not follow the world's order, so it is walked to the end and the lowest
    // WorldOrder wins.
    for (const Ref<Camera>& ref : registry->Enabled())
        if (Camera* c = ref.Get(); c && c->isMain && c->IsActiveAndEnabled() && c->GetGameObject()->Scope() != ObjectScope::Template &&
                                   (!first || c->WorldOrder() < first->WorldOrder()))
            first = c;
    return first;
}

void Camera::OnEnable() {
    if (Engine* e = Engine::Current()) e->Service<CameraRegistry>().Add(this);
}

void Camera::OnDisable() {
    if (Engine* e = Engine::Current())
        if (auto* registry = e->FindService<CameraRegistry>()) registry->Remove(this);
}

Vec2 Camera::ScreenSize() {
    Engine* e = Engine::Current();
    Display* d = e ? e->FindService<Display>() : nullptr;
    if (d && d->IsOpen() && d->PixelWidth() > 0) return {static_cast<float>(d->PixelWidth()), static_cast<float>(d->PixelHeight())};
    // Without an open display the conversions still work, as if on a portrait screen of this size.
    return {720, 1280};
}

float Camera::Aspect() const {
    const Vec2 s = ScreenSize();
    return s.x / s.y;
}

// A height of 1280 with orthographicSize 6.4 gives 1280 / 12.8 = 100 pixels per unit. The size
// must not be zero.
float Camera::PixelsPerUnit() const { return ScreenSize().y / (2 * orthographicSize); }

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec2 s = ScreenSize();
    const Vec3 c = GetTransform()->Position();
    const float ppu = PixelsPerUnit();
    // On a 720 by 1280 screen at 100 pixels per unit, a point one unit right of and above the
    // camera lands at (460, 540).
    return {s.x / 2 + (world.x - c.x) * ppu, s.y / 2 - (world.y - c.y) * ppu, world.z - c.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Vec2 s = ScreenSize();
    const Vec3 p = WorldToScreenPoint(world);
    return {p.x / s.x, 1 - p.y / s.y, p.z};
}

Rect Camera::WorldView() const {
    const Vec3 c = GetTransform()->Position();
    const float halfHeight = orthographicSize;
    const float halfWidth = orthographicSize * Aspect();
    return {c.x - halfWidth, c.y - halfHeight, c.x + halfWidth, c.y + halfHeight};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    const Vec2 s = ScreenSize();
    const Vec3 c = GetTransform()->Position();
    const float ppu = PixelsPerUnit();
    return {c.x + (screen.x - s.x / 2) / ppu, c.y - (screen.y - s.y / 2) / ppu, 0};
}

}  // namespace engine
