#pragma once

#include "platform/core/math/Vector3.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Canvas.h"

namespace PelmoLib::Views {

// Keeps this object, drawn on a world-space canvas with its own UI camera, over a point of the 3D scene seen by
// targetCamera. A point behind the camera or more than half a view outside it parks the object out of sight.
class WorldSpaceCanvasToWorldPosition : public platform::Component {
  public:
    platform::Ref<platform::Canvas> targetCanvas;
    platform::Ref<platform::Camera> targetCamera;
    platform::Ref<platform::SceneObject> drawPositionObject;
    // In the tracked object's local space.
    platform::Vector3 offsetDrawPosition = platform::Vector3::zero();

    platform::Canvas* TargetCanvas() const { return targetCanvas.Get(); }
    void SetTargetCanvas(platform::Canvas* canvas) { targetCanvas = canvas; }
    platform::Camera* TargetCamera() const { return targetCamera.Get(); }
    void SetTargetCamera(platform::Camera* camera) { targetCamera = camera; }
    platform::SceneObject* DrawPositionObject() const { return drawPositionObject.Get(); }
    void SetDrawPositionObject(platform::SceneObject* object) { drawPositionObject = object; }

    // The tracked point in world space; zero when it cannot be computed.
    platform::Vector3 DrawPosition() const;
    void UpdatePosition();
    void SetOutOfViewport();

  protected:
    void Start() override { UpdatePosition(); }
    void OnEnable() override { UpdatePosition(); }
    void LateUpdate() override { UpdatePosition(); }

  private:
    static constexpr platform::Vector3 kOutOfViewport{-10.0f, -10.0f, 0.0f};

    bool CanUpdate() const;
};

}  // namespace PelmoLib::Views
