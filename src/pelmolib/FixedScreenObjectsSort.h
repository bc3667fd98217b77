#pragma once

#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace PelmoLib::Views {

// Draws nearer markers on top: every frame the markers below it (objects with a FixedScreenController) are
// ordered by their distance to the camera, farthest first, so that the nearest is drawn last.
class FixedScreenObjectsSort : public platform::Component {
  public:
    // The UI camera of a world-space canvas on the same object when not set.
    platform::Ref<platform::Camera> targetCamera;

  protected:
    void Start() override;
    void LateUpdate() override;

  private:
    struct SortData {
        platform::Transform* transform;
        float depth;
    };
    void Collect(platform::Transform& parent, std::vector<SortData>& found) const;
};

}  // namespace PelmoLib::Views
