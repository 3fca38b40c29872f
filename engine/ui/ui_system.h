#pragma once
// The user-interface service: keeps the enabled canvases, draws the overlay canvases over every
// camera, and routes the pointer: a press goes to the top-most user-interface element under it,
// else to the top-most 2D box collider; that collider gets OnMouseDrag every frame while the press
// lasts and OnMouseUp at release.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_events.h"

namespace engine {

class BoxCollider2D;
class Canvas;
class Graphic;
class RectTransform;
struct PointerEvent;

class UiSystem {
public:
    static constexpr float DRAG_THRESHOLD = 10;  // screen pixels before a press becomes a drag

    UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;
    ~UiSystem();

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);

    // The top-most hit-able graphic under a screen point over all canvases, or nullptr.
    Graphic* Raycast(Vec2 screen);
    // What a press and release at a screen point would click: the first click handler on the top-most
    // graphic there or on its ancestors (up to its canvas), or nullptr.
    Component* ClickTargetAt(Vec2 screen);
    // The top-most enabled collider under a screen point (seen through the main camera), or nullptr.
    BoxCollider2D* ColliderAt(Vec2 screen) const;
    // True when the pointer is over an element that takes touches.
    static bool IsPointerOverUI();
    // An element's rectangle on screen (top-left origin), axis aligned.
    static Rect ScreenRectOf(const Canvas& canvas, const RectTransform& rect);
    // The screen point at the centre of an object: its rectangle, its collider, or its position.
    static bool ScreenCentreOf(GameObject& object, Vec2& out);

    void DrawOverlays();
    // Canvases in the order they are drawn (first: bottom).
    const std::vector<Canvas*>& Canvases() const { return _canvases; }

private:
    void OnPointer(const PointerEvent& event);
    void EachFrame();
    void SortCanvases();

    int _listenerId = 0;
    int _hookId = 0;
    std::vector<Canvas*> _canvases;  // registered while enabled; unregistered before they die
    std::vector<Canvas*> _drawOrder;
    bool _pressed = false;
    bool _dragging = false;
    bool _pressMissedInterface = false;  // while a press that found no interface goes to a collider
    Vec2 _pressPosition;
    Vec2 _lastPosition;
    Ref<Component> _downTarget;
    Ref<Component> _clickTarget;
    Ref<Component> _dragTarget;
    Ref<BoxCollider2D> _pressedCollider;
    std::vector<Ref<Component>> _colliderTargets;
};

}  // namespace engine
