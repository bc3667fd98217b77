#pragma once

#include "platform/engine/Component.h"

namespace platform {

class SceneObject;

// Fades and locks a whole subtree of UI: the graphics below draw with the product of the alphas of their groups,
// and a group that is not interactable (or does not block rays) holds for everything below it, up to a group that
// ignores its parent groups.
class CanvasGroup : public Component {
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the enabled groups on the object and its ancestors allow for it.
    static float AlphaFor(const SceneObject& object);
    static bool InteractableFor(const SceneObject& object);
    static bool BlocksRaycastsFor(const SceneObject& object);

    void Dump(nlohmann::json& out) const override;
};

}  // namespace platform
