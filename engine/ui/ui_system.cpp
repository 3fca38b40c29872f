/*
 * Connects the input queue to interface elements and 2D colliders, and draws the overlay canvases.
 * The constructor hooks a pointer listener, a per-frame callback and the overlay pass into the
 * engine, and the destructor unhooks them. OnPointer is a small state machine: a press picks its
 * targets by Raycast, or by ColliderAt when no graphic is hit, and the later moves and release go
 * to those remembered targets, not to what is then under the pointer. Drawing and hit testing both
 * use the order built by SortCanvases, one forwards and one backwards, so what is seen on top is
 * also hit first. Targets are held as Ref handles because any handler may destroy objects between
 * two events.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/cached_cast.h"
#include "engine/core/engine.h"
#include "engine/core/insertion_sort.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/collider_registry.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ray_caster.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// The first active, enabled component with handler H on the object or its ancestors (up to and
// including the canvas root).
template <class H>
Component* FindHandler(GameObject* object) {
    // The walk ends at the nearest object with a Canvas, after that object's own components have
    // been tried. A disabled handler does not stop it: the search goes on to the next component or
    // parent.
    for (Transform* t = object->GetTransform(); t; t = t->Parent()) {
        for (const auto& c : t->GetGameObject()->Components())
            if (CachedCast<H>(c.get()) && c->IsActiveAndEnabled()) return c.get();
        if (t->GetGameObject()->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

// The target may have been found through another interface than H: _downTarget was looked up as a
// down handler but is also sent OnPointerUp. The cast lets a component without H simply hear
// nothing, and a target destroyed since the press resolves to null.
template <class H, class F>
void Send(const Ref<Component>& target, F&& call) {
    if (Component* c = target.Get())
        if (auto* handler = dynamic_cast<H*>(c)) call(*handler);
}

// Every handler on the collider's object hears it. The targets are gathered first (a handler may
// add components) into a list kept between calls, so a drag costs no allocation per frame.
template <class F>
void SendToCollider(BoxCollider2D* collider, std::vector<Ref<Component>>& targets, F&& call) {
    if (!collider) return;
    targets.clear();
    for (const auto& c : collider->GetGameObject()->Components())
        if (CachedCast<IColliderPointerHandler>(c.get())) targets.emplace_back(c.get());
    // Each handle is resolved just before its call, so a component that an earlier handler
    // destroyed or disabled is passed over.
    for (const auto& r : targets)
        if (Component* c = r.Get(); c && c->IsActiveAndEnabled()) call(*CachedCast<IColliderPointerHandler>(c));
}

}  // namespace

UiSystem::UiSystem() {
    Engine* e = Engine::Current();
    // Input first, so its queue is applied (and these listeners run) before the per-frame drag.
    Input& input = e->Service<Input>();
    // This callback and the two below capture this, so the destructor has to take them out again;
    // the ids are kept for that.
    _listenerId = input.AddListener([this](const PointerEvent& event) { OnPointer(event); });
    _hookId = e->AddFrameHook(FramePhase::Input, [this] { EachFrame(); });
    e->Service<RenderSystem>().SetOverlayPass([this] { DrawOverlays(); });
}

UiSystem::~UiSystem() {
    Engine* e = Engine::Current();
    // During shutdown the engine or single services may already be gone, so each is looked up and
    // tested before use.
    if (!e) return;
    e->RemoveFrameHook(_hookId);
    if (Input* input = e->FindService<Input>()) input->RemoveListener(_listenerId);
    if (RenderSystem* render = e->FindService<RenderSystem>()) render->SetOverlayPass(nullptr);
}

void UiSystem::Register(Canvas* canvas) {
    // A canvas registered twice would otherwise be drawn and hit-tested twice.
    if (std::find(_canvases.begin(), _canvases.end(), canvas) == _canvases.end()) _canvases.push_back(canvas);
}

void UiSystem::Unregister(Canvas* canvas) { std::erase(_canvases, canvas); }

void UiSystem::SortCanvases() {
    // Bottom first: camera canvases (by camera depth, then order), then overlays by order.
    _drawOrder.clear();
    for (Canvas* c : _canvases)
        if (c->IsRootCanvas()) _drawOrder.push_back(c);
    // Camera depth decides before sortingOrder: a camera canvas at depth 0 with order 5 lies below
    // one at depth 1 with order 0, and an overlay lies above both whatever its order.
    InsertionSort(_drawOrder.begin(), _drawOrder.end(), [](const Canvas* a, const Canvas* b) {
        if (a->IsOverlay() != b->IsOverlay()) return !a->IsOverlay();
        if (!a->IsOverlay()) {
            const float da = a->worldCamera->depth, db = b->worldCamera->depth;
            if (da != db) return da < db;
        }
        return a->sortingOrder < b->sortingOrder;
    });
}

void UiSystem::DrawOverlays() {
    // Sorted anew at each use, so a changed depth or sortingOrder counts at once without any
    // notification.
    SortCanvases();
    for (Canvas* c : _drawOrder)
        if (c->IsOverlay()) c->DrawTree();
}

Rect UiSystem::ScreenRectOf(const Canvas& canvas, const RectTransform& rect) {
    const auto corners = rect.WorldCorners();
    // Starts inside out, so the first corner sets all four sides. The result encloses a rotated
    // element: a 100 by 100 square turned by 45 degrees gives a box about 141 wide.
    Rect out{1e30f, 1e30f, -1e30f, -1e30f};
    for (const Vec3& p : corners) {
        const Vec2 s = canvas.WorldToScreen(p);
        out.xMin = std::min(out.xMin, s.x);
        out.yMin = std::min(out.yMin, s.y);
        out.xMax = std::max(out.xMax, s.x);
        out.yMax = std::max(out.yMax, s.y);
    }
    return out;
}

Graphic* UiSystem::Raycast(Vec2 screen) {
    SortCanvases();
    // From the top canvas down; the first hit wins. Layout is brought up to date before the test
    // so that it sees current rectangles, and a canvas without an enabled RayCaster lets the
    // pointer through to those below.
    for (auto it = _drawOrder.rbegin(); it != _drawOrder.rend(); ++it) {
        Canvas* canvas = *it;
        canvas->UpdateLayout();
        auto* caster = canvas->GetComponent<RayCaster>();
        if (!caster || !caster->IsActiveAndEnabled()) continue;
        if (Graphic* hit = caster->Raycast(screen)) return hit;
    }
    return nullptr;
}

Component* UiSystem::ClickTargetAt(Vec2 screen) {
    Graphic* hit = Raycast(screen);
    // Only the top graphic counts: if neither it nor its ancestors handle clicks, the result is
    // nullptr even when a clickable element lies beneath.
    return hit ? FindHandler<IPointerClickHandler>(hit->GetGameObject()) : nullptr;
}

BoxCollider2D* UiSystem::ColliderAt(Vec2 screen) const {
    Camera* camera = Camera::Main();
    if (!camera) return nullptr;
    const Vec3 world = camera->ScreenToWorldPoint(screen);
    const ColliderRegistry* registry = Engine::Current()->FindService<ColliderRegistry>();
    if (!registry) return nullptr;
    BoxCollider2D* best = nullptr;
    // Means nothing until best is set; the first candidate is taken whatever its z, so 0 is no
    // limit.
    float bestZ = 0;
    for (const Ref<BoxCollider2D>& ref : registry->Enabled()) {
        BoxCollider2D* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled() || c->IsDestroyPending() || !c->OverlapPoint(world.XY())) continue;
        const float z = c->GetTransform()->Position().z;
        // Nearer (smaller z), or as near and later in the world: on top.
        if (!best || z < bestZ || (z == bestZ && c->WorldOrder() > best->WorldOrder())) {
            best = c;
            bestZ = z;
        }
    }
    return best;
}

bool UiSystem::IsPointerOverUI() {
    Engine* e = Engine::Current();
    UiSystem* ui = e ? e->FindService<UiSystem>() : nullptr;
    // OnPointer has just found no graphic under this press, so a collider handler asking from
    // OnMouseDown gets that answer without a second raycast.
    if (ui && ui->_pressMissedInterface) return false;
    return ui && ui->Raycast(Input::PointerPosition()) != nullptr;
}

bool UiSystem::ScreenCentreOf(GameObject& object, Vec2& out) {
    // A rectangle with no canvas above it falls through to the camera path below.
    if (auto* rect = object.GetTransform() ? object.GetTransform()->AsRect() : nullptr)
        if (Canvas* canvas = object.GetComponentInParent<Canvas>()) {
            canvas->UpdateLayout();
            out = ScreenRectOf(*canvas, *rect).Center();
            return true;
        }
    Camera* camera = Camera::Main();
    if (!camera) return false;
    Vec3 world = object.GetTransform()->Position();
    // A collider may sit off its object's position, so its centre replaces x and y; z stays the
    // object's.
    if (auto* collider = object.GetComponent<BoxCollider2D>()) {
        const Vec2 c = collider->WorldBounds().Center();
        world = {c.x, c.y, world.z};
    }
    out = camera->WorldToScreenPoint(world).XY();
    return true;
}

void UiSystem::OnPointer(const PointerEvent& event) {
    if (event.phase == PointerPhase::Scroll) {
        // The wheel goes to what is under the pointer, pressed or not, and moves nothing else.
        if (Graphic* hit = Raycast(event.screen)) {
            // For a scroll the third value carries the wheel, not pointer movement.
            const PointerEventData data{event.screen, event.screen, event.wheel};
            const Ref<Component> target = FindHandler<IScrollHandler>(hit->GetGameObject());
            Send<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(data); });
        }
        return;
    }
    // Must be built before _lastPosition moves on: from (100, 50) to (104, 50) the delta is (4,
    // 0).
    PointerEventData data{event.screen, _pressPosition, event.screen - _lastPosition};
    _lastPosition = event.screen;
    switch (event.phase) {
        case PointerPhase::Press: {
            _pressed = true;
            _dragging = false;
            _pressPosition = event.screen;
            // data was filled from the previous press, so its start is replaced and its delta
            // cleared; a touch landing far from the last one must not report a jump.
            data.pressPosition = event.screen;
            data.delta = {};
            _downTarget = _clickTarget = _dragTarget = nullptr;
            _pressedCollider = nullptr;
            if (Graphic* hit = Raycast(event.screen)) {
                GameObject* object = hit->GetGameObject();
                // The three searches are separate and may end on different objects, such as a
                // clickable item inside a draggable list. A graphic blocks the colliders behind it
                // even if all three find nothing.
                _downTarget = FindHandler<IPointerDownHandler>(object);
                _clickTarget = FindHandler<IPointerClickHandler>(object);
                _dragTarget = FindHandler<IDragHandler>(object);
                Send<IPointerDownHandler>(_downTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
                return;
            }
            _pressedCollider = ColliderAt(event.screen);
            // Nothing of the interface is under this press: a handler that asks hears so at once.
            _pressMissedInterface = true;
            SendToCollider(_pressedCollider.Get(), _colliderTargets, [](IColliderPointerHandler& h) { h.OnMouseDown(); });
            _pressMissedInterface = false;
            return;
        }
        case PointerPhase::Move: {
            if (!_pressed) return;
            // Without a drag target the press stays a possible click however far it moves. With
            // one, a press at (100, 100) becomes a drag at (106, 108), exactly 10 pixels away.
            if (!_dragging && _dragTarget && (event.screen - _pressPosition).Length() >= DRAG_THRESHOLD) {
                _dragging = true;
                // A drag cancels the press of the element it began on.
                Send<IPointerUpHandler>(_downTarget, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
                // Cleared so that the release sends neither a second OnPointerUp nor a click.
                _downTarget = _clickTarget = nullptr;
                Send<IDragHandler>(_dragTarget, [&](IDragHandler& h) { h.OnBeginDrag(data); });
            }
            // Not an else: the move that starts the drag sends OnBeginDrag and then OnDrag.
            if (_dragging) Send<IDragHandler>(_dragTarget, [&](IDragHandler& h) { h.OnDrag(data); });
            return;
        }
        case PointerPhase::Release: {
            if (!_pressed) return;
            _pressed = false;
            Send<IPointerUpHandler>(_downTarget, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            if (_dragging) {
                Send<IDragHandler>(_dragTarget, [&](IDragHandler& h) { h.OnEndDrag(data); });
            } else if (Component* click = _clickTarget.Get()) {
                // Only when released over the element it was pressed on (or one of its children).
                Graphic* hit = Raycast(event.screen);
                if (hit && hit->GetTransform()->IsChildOf(click->GetTransform()))
                    Send<IPointerClickHandler>(_clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
            }
            _downTarget = _clickTarget = _dragTarget = nullptr;
            _dragging = false;
            // Taken out before the field is cleared, so the state is already reset when the
            // handlers run. OnMouseUp reaches the pressed collider even if the pointer has left
            // it; after a press on the interface this is null and nothing is sent.
            BoxCollider2D* collider = _pressedCollider.Get();
            _pressedCollider = nullptr;
            SendToCollider(collider, _colliderTargets, [](IColliderPointerHandler& h) { h.OnMouseUp(); });
            return;
        }
        case PointerPhase::Scroll: return;
    }
}

void UiSystem::EachFrame() {
    // Runs by frame, not by movement, so a pointer held still keeps sending OnMouseDrag.
    if (!_pressed) return;
    if (BoxCollider2D* collider = _pressedCollider.Get())
        SendToCollider(collider, _colliderTargets, [](IColliderPointerHandler& h) { h.OnMouseDrag(); });
}

}  // namespace engine
