#pragma once

#include <limits>

#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector3.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace PelmoLib::Views {

// Keeps a 3D object at the apparent size it has at its first start, facing the camera: its scale grows with the
// camera's distance. It redraws only when the camera or the object moved, or after Refresh().
class FixedScreenController : public platform::Component {
  public:
    static constexpr float INVAILD_BASE_SCALE = std::numeric_limits<float>::lowest();
    // The base scale when the camera stands where the object is measured (the world origin).
    static constexpr float kFallbackBaseScale = 0.01f;

    platform::Ref<platform::Camera> targetCamera;

    void Refresh() { isRedrawPending = true; }
    float BaseScale() const { return _baseScale; }

  protected:
    void Start() override;
    void LateUpdate() override;

  private:
    float _baseScale = INVAILD_BASE_SCALE;
    platform::Vector3 oldCamPos = platform::Vector3::zero();
    platform::Quaternion oldCamRot = platform::Quaternion::Identity();
    platform::Vector3 oldPos = platform::Vector3::zero();
    bool isRedrawPending = true;
};

}  // namespace PelmoLib::Views
