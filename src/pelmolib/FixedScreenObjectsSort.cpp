/*
 * Orders markers by camera distance once per frame, after the regular updates. LateUpdate gathers
 * them into a fresh list through the recursive Collect, sorts the list and writes each position
 * back as a sibling index. Start looks for a camera only when none was set, and without one no
 * marker is moved.
 */
#include "pelmolib/FixedScreenObjectsSort.h"

#include <algorithm>

#include "pelmolib/FixedScreenController.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Canvas.h"

namespace PelmoLib::Views {

void FixedScreenObjectsSort::Start() {
    if (targetCamera) {
        return;
    }
    const auto* canvas = sceneObject().GetComponent<platform::Canvas>();
    if (canvas != nullptr && canvas->renderMode == platform::Canvas::RenderMode::WorldSpace) {
        targetCamera = canvas->worldCamera;
    }
}

void FixedScreenObjectsSort::LateUpdate() {
    if (!targetCamera) {
        return;
    }
    std::vector<SortData> markers;
    Collect(transform(), markers);
    // Stable, so markers at equal depth keep their collected order: depths 5, 9, 5 become 9, 5, 5
    // with the first 5 still ahead of the other.
    std::stable_sort(markers.begin(), markers.end(),
                     [](const SortData& a, const SortData& b) { return a.depth > b.depth; });
    for (std::size_t i = 0; i < markers.size(); ++i) {
        markers[i].transform->SetSiblingIndex(static_cast<int>(i));
    }
}

// Children in order, each one's own children first.
void FixedScreenObjectsSort::Collect(platform::Transform& parent, std::vector<SortData>& found) const {
    const platform::Vector3 camera = targetCamera->transform().position();
    for (std::size_t i = 0; i < parent.childCount(); ++i) {
        auto& child = parent.GetChild(i);
        Collect(child, found);
        if (child.sceneObject().GetComponent<FixedScreenController>() != nullptr) {
            found.push_back({&child, platform::Vector3::Distance(child.position(), camera)});
        }
    }
}

}  // namespace PelmoLib::Views
