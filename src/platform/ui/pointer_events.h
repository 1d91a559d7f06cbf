#pragma once
// Pointer events on UI elements. A component implements the interfaces it wants; the UI system
// finds the element under the pointer and, going up from it, the first object with a handler.
//   down:  to the first IPointerDownHandler above the element pressed
//   up:    to the object that took the down (or, with none, the click handler), wherever released
//   click: to the IPointerClickHandler above the element pressed, if released over it again
//   drag:  to the first IDragHandler above the element pressed, each frame the pointer moves
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

namespace rw {

struct PointerEventData {
    vec2 position{0, 0};        // pixels, bottom-left origin
    vec2 delta{0, 0};           // movement in this frame
    vec2 pressPosition{0, 0};   // where the pointer went down
    bool dragging = false;
    Ref<SceneObject> pointerEnter;   // the element now under the pointer
    Ref<SceneObject> pointerPress;   // the object that took the press
    Ref<SceneObject> pointerDrag;    // the object that takes drags
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

}  // namespace rw
