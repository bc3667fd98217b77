#pragma once

#include <cstdint>

#include "platform/core/math/Rect.h"
#include "platform/core/math/Vector2.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace PelmoLib::Views {

// The pointer drag of the camera view's controllers. While CanControl holds, a primary press inside
// controlCameraRect (in the target camera's screen) and not on the UI starts a drag; every frame of the drag hands
// the pointer's movement since the last frame and the frame time to DragStep; a release of any button ends it, in
// that frame and before its step. The press frame steps with no movement. Switching control on again forgets a
// drag that was in progress.
class DragControllerBase : public platform::Component {
  public:
    platform::Ref<platform::Camera> targetCamera;
    // UI layers whose hits never block a drag (the camera view's own icons).
    std::uint32_t ignoreEventSystemMask = 0xFFFFFFFFu;

    virtual bool CanControl() const { return canControl; }
    virtual void SetCanControl(bool value) { canControl = value; }
    bool IsControlling() const { return isControlling; }

    const platform::Rect& controlCameraRect() const { return controlCameraRect_; }
    // A zero rectangle stands for the target camera's own.
    void SetControlCameraRect(const platform::Rect& value);

  protected:
    // Throws "targetCamera is null " when no camera is set.
    void Awake() override;
    void Update() override;

    // One frame of a drag: d is the pointer's movement in pixels, dt the frame time in seconds.
    virtual void DragStep(platform::Vector2 d, float dt) = 0;

    bool IsCursorOnUIElement(platform::Vector2 position) const;
    bool IsInViewPort(platform::Vector2 pos, platform::Camera* camera) const;

    bool canControl = false;
    bool isControlling = false;
    platform::Vector2 currScreenPos;

  private:
    platform::Rect controlCameraRect_;
    bool reportedCanControl_ = false;
    bool hasReportedCanControl_ = false;
};

}  // namespace PelmoLib::Views
