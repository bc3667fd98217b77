#pragma once

#include <memory>

#include "app/DesktopDevice.h"
#include "platform/core/math/Vector2.h"
#include "platform/engine/Component.h"

namespace QUVO_Base {

// Steers the desktop's device from the keyboard and the mouse: the left and right arrows turn the heading, up and
// down the pitch, PageUp and PageDown roll it left and right, Home levels it facing north; a drag with the
// secondary button turns heading and pitch. The primary button is left to the screen. It also hands the device
// the frame's start and end, so it belongs on the scene's first object.
class DeviceSteering : public platform::Component {
  public:
    // Degrees per second a held key turns, and per pixel of a drag.
    static constexpr float kKeyRate = 60.0f;
    static constexpr float kDragRate = 0.25f;
    // Seconds the pose takes to follow.
    static constexpr double kFollowSeconds = 0.1;

    std::shared_ptr<DesktopDevice> device;

  protected:
    void Update() override;
    void LateUpdate() override;

  private:
    void Steer();

    platform::Vector2 lastPointer_;
};

}  // namespace QUVO_Base
