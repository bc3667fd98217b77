/*
 * Converts the sensor's attitude by swapping its y and z axes, which flips the handedness, before
 * composing a 90-degree x turn.
 */
#include "ar_view/GyroService.h"

namespace QUVO_Base {

platform::Quaternion GyroService::LocalRotation() const {
    if (!Enabled()) {
        return platform::Quaternion::Identity();
    }
    const platform::Quaternion a = Attitude();
    return platform::Quaternion(-a.x, -a.z, -a.y, a.w) * platform::Quaternion::Euler(90.0f, 0.0f, 0.0f);
}

}  // namespace QUVO_Base
