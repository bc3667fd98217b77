#pragma once

#include <array>
#include <vector>

#include "platform/core/math/Vector2.h"
#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/RaycastResult.h"

namespace platform {

class Scene;

// Turns the engine's pointer input into UI events. In each Update it ray-casts the pointer position over every root
// canvas and sends, to the nearest handler up from the front hit: enter and exit as the pointer moves; down when a
// button goes down; up to the object that took the press when it comes up, then click when that object is also
// the click handler under the pointer; begin drag, drag and end drag once a pressed pointer has moved
// pixelDragThreshold pixels. A drag that begins on another object than the pressed one ends the press without a
// click. A press also selects the nearest selectable object up from the hit, or deselects.
class EventSystem : public Component {
  public:
    int pixelDragThreshold = 10;

    // The first enabled event system on an active object, or null.
    static EventSystem* current(const Scene& scene);

    // Every graphic with raycastTarget under the screen point that its canvas draws and no canvas group stops,
    // front to back: overlays first, then by camera depth (higher first), by sorting order (higher first), by draw
    // order within a canvas (later first), by distance (nearer first), by canvas order (later first).
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;

    // Whether the primary pointer was over a graphic at the last update.
    bool IsPointerOverGameObject() const;

    SceneObject* currentSelectedGameObject() const { return selected_.Get(); }
    // Tells the old object it is deselected and the new one it is selected.
    void SetSelectedGameObject(SceneObject* selected);

    void Dump(nlohmann::json& out) const override;

  protected:
    void Update() override;

  private:
    void ProcessHover(PointerEventData& pointer);
    void ProcessPress(PointerEventData& pointer);
    void ProcessRelease(PointerEventData& pointer);
    void ProcessDrag(PointerEventData& pointer);

    std::array<PointerEventData, Input::kButtonCount> pointers_;
    std::vector<Ref<SceneObject>> hovered_;
    Ref<SceneObject> selected_;
    bool selecting_ = false;
};

}  // namespace platform
