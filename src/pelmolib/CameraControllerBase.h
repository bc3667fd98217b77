#pragma once

#include <cstdint>

#include "platform/core/Event.h"
#include "platform/core/math/Rect.h"
#include "platform/core/math/Vector2.h"
#include "platform/core/math/Vector3.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace PelmoLib::Views {

// The base of the pointer-driven controllers of a camera: the camera they work for, the part of the screen in
// which pointer input counts, and the two pointer tests.
class CameraControllerBase : public platform::Component {
  public:
    platform::Ref<platform::Camera> targetCamera;
    // UI layers whose hits do not count as the pointer being over the UI.
    std::uint32_t ignoreEventSystemMask = 0xFFFFFFFFu;
    platform::Event<platform::Vector3, platform::Vector3> OnCameraTransformChanged;

    virtual void SetCanControl(bool value) { canControl = value; }
    virtual bool CanControl() const { return canControl; }

    platform::Rect controlCameraRect() const { return _controlCameraRect; }
    // The zero rectangle stands for the target camera's own viewport rectangle.
    void SetControlCameraRect(platform::Rect rect);

    bool IsControlling() const { return isControlling_; }

    platform::Vector3 CameraLocalPosition() const;
    platform::Vector3 CameraLocalEulerAngles() const;
    platform::Transform& CameraTransform() const;

    void Dump(nlohmann::json& out) const override;

  protected:
    // Throws NullReferenceException without a target camera.
    void Awake() override;
    void SetIsControlling(bool value) { isControlling_ = value; }
    void OnCameraTransformChangedEvent(platform::Vector3 newPos, platform::Vector3 newRot);

    // Whether a screen point (pixels) lies within controlCameraRect of the camera.
    bool IsInViewPort(platform::Vector2 pos, platform::Camera* camera) const;
    // Whether the UI under a screen point (pixels) takes the pointer; hits on ignored layers never do.
    bool IsCursorOnUIElement(platform::Vector2 position) const;

    bool canControl = false;

  private:
    platform::Rect _controlCameraRect;
    bool isControlling_ = false;
};

}  // namespace PelmoLib::Views
