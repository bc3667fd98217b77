/*
 * Drives pointer events and selection from the mouse, once per Update for each button. Each button
 * has its own PointerEventData, which carries the press and drag state from one frame to the next.
 * RaycastAll gathers the graphics under the pointer and sorts them, and the front hit feeds the
 * hover, press, drag and release steps, in that order. ExecuteEvents finds the handlers and calls
 * them. The hovered chain and the selection are shared by all buttons.
 */
#include "platform/engine/ui/EventSystem.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/ExecuteEvents.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/IBeginDragHandler.h"
#include "platform/engine/ui/IDeselectHandler.h"
#include "platform/engine/ui/IDragHandler.h"
#include "platform/engine/ui/IEndDragHandler.h"
#include "platform/engine/ui/IPointerClickHandler.h"
#include "platform/engine/ui/IPointerDownHandler.h"
#include "platform/engine/ui/IPointerEnterHandler.h"
#include "platform/engine/ui/IPointerExitHandler.h"
#include "platform/engine/ui/IPointerUpHandler.h"
#include "platform/engine/ui/ISelectHandler.h"
#include "platform/engine/ui/RectTransform.h"

namespace platform {

namespace {

// A ray-cast result with the two sort keys kept beside it: its canvas, and that canvas's place in
// the list of root canvases.
struct Hit {
    RaycastResult result;
    const Canvas* canvas;
    std::size_t canvasOrder;
};

// Overlays first, then by camera depth, sorting order, draw order, distance and canvas order.
bool InFront(const Hit& a, const Hit& b) {
    const Camera* cameraA = a.canvas->eventCamera();
    const Camera* cameraB = b.canvas->eventCamera();
    // True when just one of the two canvases has no event camera; that one is the overlay and
    // wins.
    if ((cameraA == nullptr) != (cameraB == nullptr)) return cameraA == nullptr;
    if (cameraA != cameraB && cameraA->depth != cameraB->depth) return cameraA->depth > cameraB->depth;
    if (a.result.sortingOrder != b.result.sortingOrder) return a.result.sortingOrder > b.result.sortingOrder;
    // depth is an index into one canvas's own draw list, so it can only be compared between hits
    // on the same canvas.
    if (a.canvas == b.canvas) return a.result.depth > b.result.depth;
    if (a.result.distance != b.result.distance) return a.result.distance < b.result.distance;
    // Decides between overlays with equal sorting order, whose distances are both 0.
    return a.canvasOrder > b.canvasOrder;
}

void RaycastCanvas(const Canvas& canvas, std::size_t order, Vector2 screen, std::vector<Hit>& hits) {
    const Camera* camera = canvas.eventCamera();
    // A canvas with a camera can only be hit inside the part of the screen that camera draws to.
    if (camera != nullptr && !camera->pixelRect().Contains(screen)) {
        return;
    }
    const std::vector<Graphic*> graphics = canvas.DrawnGraphics();
    for (std::size_t depth = 0; depth < graphics.size(); ++depth) {
        const Graphic& graphic = *graphics[depth];
        const SceneObject& object = graphic.sceneObject();
        if (!graphic.raycastTarget || !CanvasGroup::BlocksRaycastsFor(object)) {
            continue;
        }
        const RectTransform& rect = *graphic.rectTransform();
        // The point is tested in the graphic's own space, so rotated and scaled rectangles need no
        // special case. No local point counts as a miss.
        const std::optional<Vector2> local = canvas.ScreenPointToLocalPoint(rect, screen);
        if (!local || !rect.rect().Contains(*local)) {
            continue;
        }
        RaycastResult result;
        result.gameObject = const_cast<SceneObject*>(&object);
        result.graphic = const_cast<Graphic*>(&graphic);
        result.canvas = const_cast<Canvas*>(&canvas);
        result.worldPosition = rect.TransformPoint(Vector3(*local, 0.0f));
        result.distance = camera ? Vector3::Distance(camera->transform().position(), result.worldPosition) : 0.0f;
        result.depth = static_cast<int>(depth);
        result.sortingOrder = canvas.sortingOrder;
        result.screenPosition = screen;
        result.layer = object.layer();
        hits.push_back({result, &canvas, order});
    }
}

}  // namespace

EventSystem* EventSystem::current(const Scene& scene) {
    for (EventSystem* system : scene.FindObjectsOfType<EventSystem>()) {
        if (system->enabled()) {
            return system;
        }
    }
    return nullptr;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) const {
    std::vector<Hit> hits;
    const std::vector<Canvas*> canvases = Canvas::RootCanvases(sceneObject().scene());
    for (std::size_t order = 0; order < canvases.size(); ++order) {
        canvases[order]->UpdateRootRect();
        RaycastCanvas(*canvases[order], order, screenPosition, hits);
    }
    std::stable_sort(hits.begin(), hits.end(), InFront);
    std::vector<RaycastResult> results;
    results.reserve(hits.size());
    for (Hit& hit : hits) {
        results.push_back(std::move(hit.result));
    }
    return results;
}

bool EventSystem::IsPointerOverGameObject() const { return pointers_[0].pointerCurrentRaycast.isValid(); }

void EventSystem::SetSelectedGameObject(SceneObject* selected) {
    // A selection handler that selects again would recurse without end.
    if (selecting_ || selected == selected_.Get()) {
        // Requests made by a handler while a change is under way are dropped, not queued.
        // Selecting the current object again sends no events.
        return;
    }
    selecting_ = true;
    BaseEventData data(this);
    ExecuteEvents::Execute<IDeselectHandler>(selected_.Get(), [&](IDeselectHandler& h) { h.OnDeselect(data); });
    // Changed between the two calls: during OnDeselect the old object is still the current
    // selection, during OnSelect the new one is. A null selection ends with the deselect alone.
    selected_ = selected;
    ExecuteEvents::Execute<ISelectHandler>(selected, [&](ISelectHandler& h) { h.OnSelect(data); });
    selecting_ = false;
}

void EventSystem::Update() {
    const Input& input = engine().input();
    for (int button = 0; button < Input::kButtonCount; ++button) {
        PointerEventData& pointer = pointers_[button];
        pointer.eventSystem = this;
        pointer.button = static_cast<PointerEventData::InputButton>(button);
        // Must come before position is overwritten, as it needs last frame's value: from (100, 50)
        // to (104, 53) the delta is (4, 3).
        pointer.delta = input.mousePosition() - pointer.position;
        pointer.position = input.mousePosition();
        // Cast anew for each button, because handlers called for the button before may have moved,
        // hidden or destroyed objects.
        const auto hits = RaycastAll(pointer.position);
        pointer.pointerCurrentRaycast = hits.empty() ? RaycastResult() : hits.front();
        // hovered_ is a single list, so only the first button's pointer updates it.
        if (button == 0) {
            ProcessHover(pointer);
        }
        // Press, drag and release run in this order, so a button that goes down and up within one
        // frame still gives a complete click.
        if (input.GetMouseButtonDown(button)) {
            ProcessPress(pointer);
        }
        ProcessDrag(pointer);
        if (input.GetMouseButtonUp(button)) {
            ProcessRelease(pointer);
        }
    }
}

void EventSystem::ProcessHover(PointerEventData& pointer) {
    std::vector<Ref<SceneObject>> now;
    // Collects the hit object and all its ancestors, innermost first. Moving from one child of a
    // panel to another therefore sends an exit and an enter to the children and nothing to the
    // panel, which is in both chains.
    for (Transform* at = pointer.pointerCurrentRaycast.gameObject
                             ? &pointer.pointerCurrentRaycast.gameObject->transform()
                             : nullptr;
         at != nullptr; at = at->parent()) {
        now.emplace_back(&at->sceneObject());
    }
    for (const Ref<SceneObject>& left : hovered_) {
        if (std::find(now.begin(), now.end(), left) == now.end()) {
            ExecuteEvents::Execute<IPointerExitHandler>(left.Get(), [&](auto& h) { h.OnPointerExit(pointer); });
        }
    }
    // hovered_ holds the new chain before any enter handler runs, and the loop below works on
    // local copies.
    const auto before = std::exchange(hovered_, now);
    for (const Ref<SceneObject>& entered : now) {
        if (std::find(before.begin(), before.end(), entered) == before.end()) {
            ExecuteEvents::Execute<IPointerEnterHandler>(entered.Get(), [&](auto& h) { h.OnPointerEnter(pointer); });
        }
    }
    pointer.pointerEnter = now.empty() ? Ref<SceneObject>() : now.front();
}

void EventSystem::ProcessPress(PointerEventData& pointer) {
    SceneObject* hit = pointer.pointerCurrentRaycast.gameObject.Get();
    pointer.eligibleForClick = true;
    pointer.dragging = false;
    // The movement that led up to the press must not count as dragging.
    pointer.delta = Vector2::zero();
    pointer.pressPosition = pointer.position;
    pointer.pointerPressRaycast = pointer.pointerCurrentRaycast;
    pointer.rawPointerPress = hit;
    // Only the left button changes the selection. Pressing where no ancestor can be selected
    // passes null and so deselects.
    if (pointer.button == PointerEventData::InputButton::Left) {
        SetSelectedGameObject(ExecuteEvents::GetEventHandler<ISelectHandler>(hit));
    }
    SceneObject* pressed =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, [&](auto& h) { h.OnPointerDown(pointer); });
    // When nothing handles the press itself, the click handler is remembered instead, so that
    // ProcessRelease can match it and send the click.
    if (pressed == nullptr) {
        pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    }
    pointer.clickCount = pressed != nullptr && pressed == pointer.pointerPress.Get() ? pointer.clickCount + 1 : 1;
    pointer.pointerPress = pressed;
    // Looked up apart from the pressed object, so it may be another one, such as a scrolling area
    // around a button.
    pointer.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
}

void EventSystem::ProcessDrag(PointerEventData& pointer) {
    SceneObject* dragged = pointer.pointerDrag.Get();
    // Runs before the release of the frame, so the last move of a drag is delivered too.
    if (dragged == nullptr) {
        return;
    }
    const float threshold = static_cast<float>(pixelDragThreshold);
    // Compares squares, which saves a square root: with a threshold of 10, a move of (6, 8) gives
    // 100 and starts the drag.
    if (!pointer.dragging && (pointer.position - pointer.pressPosition).SqrMagnitude() >= threshold * threshold) {
        ExecuteEvents::Execute<IBeginDragHandler>(dragged, [&](auto& h) { h.OnBeginDrag(pointer); });
        pointer.dragging = true;
    }
    // A frame without movement sends no OnDrag, though the drag stays active.
    if (!pointer.dragging || pointer.delta.SqrMagnitude() == 0.0f) {
        return;
    }
    // The drag belongs to another object, so the pressed one gets its up event now and no click
    // later. If both are the same object the press is kept, and a release over it still clicks
    // after the drag.
    if (SceneObject* pressed = pointer.pointerPress.Get(); pressed != nullptr && pressed != dragged) {
        ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](auto& h) { h.OnPointerUp(pointer); });
        pointer.eligibleForClick = false;
        pointer.pointerPress = nullptr;
    }
    // Read again from the reference, since the handlers called above may have destroyed the
    // object.
    ExecuteEvents::Execute<IDragHandler>(pointer.pointerDrag.Get(), [&](auto& h) { h.OnDrag(pointer); });
}

void EventSystem::ProcessRelease(PointerEventData& pointer) {
    SceneObject* pressed = pointer.pointerPress.Get();
    // Goes to the object that took the press, even if the pointer has since left it.
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](auto& h) { h.OnPointerUp(pointer); });
    SceneObject* clickHandler =
        ExecuteEvents::GetEventHandler<IPointerClickHandler>(pointer.pointerCurrentRaycast.gameObject.Get());
    // A release over a different click handler gives the up event without a click.
    if (pressed != nullptr && pressed == clickHandler && pointer.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(pressed, [&](auto& h) { h.OnPointerClick(pointer); });
    }
    if (pointer.dragging) {
        ExecuteEvents::Execute<IEndDragHandler>(pointer.pointerDrag.Get(), [&](auto& h) { h.OnEndDrag(pointer); });
    }
    // Clears the press so that ProcessDrag stays idle until the next one.
    pointer.eligibleForClick = false;
    pointer.dragging = false;
    pointer.pointerPress = nullptr;
    pointer.rawPointerPress = nullptr;
    pointer.pointerDrag = nullptr;
}

void EventSystem::Dump(nlohmann::json& out) const {
    const SceneObject* selected = selected_.Get();
    // Writes a JSON null when nothing is selected.
    out["selected"] = selected ? nlohmann::json(selected->name) : nlohmann::json();
}

}  // namespace platform
