#pragma once

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace QUVO_Base {

// Keeps the map surface as large as the map camera's rectangle, one scene unit per pixel, and the camera looking
// down at its middle with north up; the camera's orthographic size is this component's alone. Runs in the per-frame
// step, so the map draws at the new size in the same frame.
class MapViewFitter : public platform::Component {
  public:
    static constexpr float kCameraHeight = 100.0f;

    platform::Ref<platform::Camera> mapCamera;

  protected:
    void Update() override;

  private:
    float width_ = 0;
    float height_ = 0;
};

}  // namespace QUVO_Base
