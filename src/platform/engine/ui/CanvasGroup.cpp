/*
 * Answers what the canvas groups above an object add up to. The three queries share one walk from
 * the object to the root and differ only in how they combine values: alphas multiply, while a
 * single false flag forbids. Without groups the result is 1 or true.
 */
#include "platform/engine/ui/CanvasGroup.h"

#include <nlohmann/json.hpp>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace platform {

namespace {

// Calls visit for each enabled group from the object up, until a group that ignores its parents.
template <class Visit>
void ForEachGroup(const SceneObject& object, Visit visit) {
    for (const Transform* at = &object.transform(); at != nullptr; at = at->parent()) {
        for (const CanvasGroup* group : at->sceneObject().GetComponents<CanvasGroup>()) {
            // Skipped before ignoreParentGroups is read, so a disabled group does not end the walk
            // either.
            if (!group->enabled()) {
                continue;
            }
            // The group is visited before the stop, so one that ignores its parents still counts
            // itself.
            visit(*group);
            if (group->ignoreParentGroups) {
                return;
            }
        }
    }
}

}  // namespace

float CanvasGroup::AlphaFor(const SceneObject& object) {
    float product = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& group) { product *= group.alpha; });
    return product;
}

bool CanvasGroup::InteractableFor(const SceneObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& group) { allowed = allowed && group.interactable; });
    return allowed;
}

bool CanvasGroup::BlocksRaycastsFor(const SceneObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& group) { allowed = allowed && group.blocksRaycasts; });
    return allowed;
}

void CanvasGroup::Dump(nlohmann::json& out) const {
    out["alpha"] = alpha;
    out["interactable"] = interactable;
    out["blocksRaycasts"] = blocksRaycasts;
}

}  // namespace platform
