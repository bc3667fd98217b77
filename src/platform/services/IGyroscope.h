#pragma once

#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector3.h"

namespace platform {

// The device frame of every motion sensor (gyroscope and compass alike) is right-handed and fixed to the
// device: x to the right along the screen, y up along the screen, z out of the screen towards the user; the back
// camera looks along -z. The scene frame is this frame with z negated.
//
// The attitude turns device-frame vectors into a right-handed reference frame whose z axis points up, against
// gravity; its x and y axes are horizontal with a yaw of the gyroscope's own choosing (it drifts), which is why
// the compass corrects it. Gravity points down in the device frame with a length of 1 (in g); the compass's raw
// magnetic field is in microtesla in the same frame.
class IGyroscope {
  public:
    virtual ~IGyroscope() = default;

    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    // Right-handed (x, y, z, w), device frame to reference frame.
    virtual Quaternion Attitude() const = 0;
    virtual Vector3 Gravity() const = 0;
};

}  // namespace platform
