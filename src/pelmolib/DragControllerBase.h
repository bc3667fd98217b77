#pragma once

#include "pelmolib/CameraControllerBase.h"
#include "platform/core/math/Vector2.h"

namespace PelmoLib::Views {

// The pointer drag of the camera view's controllers. While CanControl holds, a primary press inside
// controlCameraRect (in the target camera's screen) and not on the UI starts a drag; every frame of the drag hands
// the pointer's movement since the last frame and the frame time to DragStep; a release of any button ends it, in
// that frame and before its step. The press frame steps with no movement. Switching control on again forgets a
// drag that was in progress.
class DragControllerBase : public CameraControllerBase {
  protected:
    void Update() override;

    // One frame of a drag: d is the pointer's movement in pixels, dt the frame time in seconds.
    virtual void DragStep(platform::Vector2 d, float dt) = 0;

    platform::Vector2 currScreenPos;

  private:
    bool reportedCanControl_ = false;
    bool hasReportedCanControl_ = false;
};

}  // namespace PelmoLib::Views
