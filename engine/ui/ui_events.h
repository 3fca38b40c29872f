#pragma once
// Pointer events of the user interface. The router sends each event to the first component, from
// the hit graphic up through its ancestors, that handles it.

#include "engine/core/math.h"

namespace engine {

struct PointerEventData {
    Vec2 position;       // screen pixels, origin top left
    Vec2 pressPosition;  // where the press began
    Vec2 delta;          // screen pixels moved since the last event; for the wheel, notches (see Input)
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};

// A press and release on the same element, with no drag between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

// Drags begin once the pointer has moved past a small threshold; a drag cancels the click.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
    virtual void OnDrag(const PointerEventData& e) = 0;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

// The mouse wheel over an element.
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& e) = 0;
};

}  // namespace engine
