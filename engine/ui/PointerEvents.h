#pragma once
// What the pointer event system tells UI components. A component receives an event by implementing the
// interface; the event goes to the first object, from the element under the pointer up through its parents,
// with a live component implementing it (a click on a button's label reaches the button).
//
//   press    → IPointerDownHandler on the element pressed
//   release  → IPointerUpHandler on the element that took the press; IPointerClickHandler if the pointer is
//              released over the element it was pressed on and no drag of another element began
//   moving with the pointer held past the drag threshold → IBeginDragHandler, then IDragHandler each frame it
//              moves, IEndDragHandler on release (a drag started on another element cancels the click)
//   enter / exit → IPointerEnterHandler / IPointerExitHandler as the pointer moves over elements

#include "engine/math/Math.h"

namespace engine {

class GameObject;

struct PointerEventData {
    Vector2 position {0.f, 0.f};        // screen pixels, origin top left
    Vector2 delta {0.f, 0.f};           // since the previous frame
    Vector2 pressPosition {0.f, 0.f};
    GameObject* hit = nullptr;           // the topmost element under the pointer
    GameObject* pressed = nullptr;       // the element that took the press
    GameObject* dragged = nullptr;
    bool dragging = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& event) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& event) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& event) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& event) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& event) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& event) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& event) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& event) = 0;
};

}  // namespace engine
