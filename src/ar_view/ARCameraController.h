#pragma once

#include "pelmolib/WebCameraControllerBase.h"
#include "platform/core/math/Vector3.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Renderer.h"

namespace QUVO_Base {

// Shows the camera picture on the quad it sits on, centred in front of an orthographic camera and facing it: asks
// for the camera's picture at the view's size and scales the quad so that the picture covers the view without
// distortion. The quad stays hidden until a picture plays.
class ARCameraController : public PelmoLib::Views::WebCameraControllerBase {
  public:
    platform::Ref<platform::Camera> targetCamera;
    platform::Ref<platform::Renderer> renderer;

    using WebCameraControllerBase::StartCamera;
    using WebCameraControllerBase::UpdateCameraSize;
    // The view's size in pixels (swapped on a portrait screen), halved at 20 frames a second on Android,
    // otherwise whole at 30.
    void StartCamera();
    void UpdateCameraSize();

    // The scale that covers a view of viewW x viewH units with a picture of camW x camH pixels turned by angle.
    static platform::Vector3 CoverScale(float viewW, float viewH, int camW, int camH, int angle, bool flipY);

    void Dump(nlohmann::json& out) const override;

  protected:
    void Start() override;
    void PostUpdateCameraSize() override;
    void ChangeRotate() override;

  private:
    void InitRenderer();
};

}  // namespace QUVO_Base
