/*
 * Draws a picture on each RenderNow: collects the active renderables from the world's transform
 * trees, sorts them, draws that one list for every enabled camera, then runs the overlay pass and
 * presents. The constructor hooks this into the engine's Render phase, so an Engine must be
 * current by then. The lists are members to keep their storage between frames; their contents are
 * rebuilt each time.
 */
#include "engine/render/render_system.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/insertion_sort.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/draw_utils.h"
#include "engine/render/renderable.h"
#include "engine/render/sprite.h"

namespace engine {
namespace {
// Adds a parent's renderables before its children's, which is the hierarchy order the sort falls
// back on. An inactive object ends the walk for its whole subtree.
void CollectFrom(Transform* t, std::vector<Renderable*>& out) {
    GameObject* g = t->GetGameObject();
    if (!g->ActiveInHierarchy()) return;
    for (const auto& c : g->Components())
        if (auto* r = dynamic_cast<Renderable*>(c.get()); r && r->IsActiveAndEnabled()) out.push_back(r);
    for (Transform* child : t->Children()) CollectFrom(child, out);
}
}  // namespace

RenderSystem::RenderSystem() {
    _hookId = Engine::Current()->AddFrameHook(FramePhase::Render, [this] {
        if (_everyFrame) RenderNow();
    });
    Engine::Current()->scenes.SetArtHold([] { return Sprite::HoldLoaded(); });
}

RenderSystem::~RenderSystem() {
    // The hook captures `this`, so it must go before the object does. The engine may already be
    // gone.
    if (Engine* e = Engine::Current()) {
        e->RemoveFrameHook(_hookId);
        e->scenes.SetArtHold(nullptr);
    }
}

void RenderSystem::Collect() {
    _drawList.clear();
    World& world = Engine::Current()->world;
    for (ObjectScope scope : {ObjectScope::Scene, ObjectScope::Persistent})
        for (Transform* root : world.Roots(scope)) CollectFrom(root, _drawList);
    // Stable: hierarchy order stays the last key.
    InsertionSort(_drawList.begin(), _drawList.end(), [](const Renderable* a, const Renderable* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->GetTransform()->Position().z > b->GetTransform()->Position().z;
    });
}

void RenderSystem::RenderNow() {
    Engine* e = Engine::Current();
    Display* display = e->FindService<Display>();
    if (!display || !display->IsOpen()) return;
    display->RefreshSize();
    SDL_Renderer* r = display->Renderer();
    std::vector<Camera*>& cameras = _cameras;
    cameras.clear();
    e->world.FindObjectsOfType<Camera>(cameras);
    InsertionSort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    FrameComposer& composer = display->Composer();
    if (composer.Retained() != _retained) composer.SetRetained(_retained);
    // This has to come before the first ClearScreen, so that the clear is among the captured calls
    // and the layer can start with it.
    if (_retained) composer.BeginFrame(display->PixelWidth(), display->PixelHeight());
    ClearScreen({0, 0, 0, 1});
    Collect();
    _lastOrder.clear();
    for (Camera* camera : cameras) {
        if (!camera->IsActiveAndEnabled()) continue;
        if (camera->clearFlags == CameraClear::SolidColor) {
            // Whole steps of 1/255, as SDL was always given them.
            const Color c = camera->backgroundColor;
            // 0.5 × 255 = 127.5 is cut to 127, giving 127/255.
            const auto step = [](float v) { return std::floor(v * 255) / 255; };
            ClearScreen({step(c.r), step(c.g), step(c.b), 1});
        }
        for (Renderable* item : _drawList) {
            if (!camera->Sees(item->GetGameObject()->Layer())) continue;
            item->Draw(*camera);
            _lastOrder.push_back(item);
        }
    }
    // Runs before EndFrame, so the overlay's draws are captured with the cameras' and come after
    // them.
    if (_overlayPass) _overlayPass();
    if (composer.Capturing()) composer.EndFrame(r);
    display->Present();
    ++_framesDrawn;
}

}  // namespace engine
