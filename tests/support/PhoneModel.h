#pragma once

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector3.h"

namespace testsupport {

// A phone written out axis by axis in east-north-up coordinates, apart from the simulator: what its gyroscope,
// gravity sensor and magnetometer report for a pose, in the device frame (x right, y up the screen, z out of it).
struct PhoneModel {
    float heading = 0;  // of the back camera, clockwise from true north
    float pitch = 0;    // above the horizon
    float roll = 0;     // clockwise as the user sees the screen
    float gyroYawOffset = 0;
    float declination = 0;
    float inclination = 49;
    float fieldStrength = 46;

    static float Rad(float degrees) { return degrees * 3.14159265358979f / 180.0f; }

    glm::vec3 BackCamera() const {
        const float h = Rad(heading), p = Rad(pitch);
        return {std::sin(h) * std::cos(p), std::cos(h) * std::cos(p), std::sin(p)};
    }
    // The screen's up and right in east-north-up.
    glm::vec3 ScreenUp() const {
        const float h = Rad(heading), p = Rad(pitch), r = Rad(roll);
        const glm::vec3 up0(-std::sin(h) * std::sin(p), -std::cos(h) * std::sin(p), std::cos(p));
        const glm::vec3 right0 = glm::cross(BackCamera(), up0);
        return std::cos(r) * up0 + std::sin(r) * right0;
    }
    // Columns: the device's x, y and z axes in east-north-up.
    glm::mat3 DeviceToEnu() const {
        const glm::vec3 z = -BackCamera();
        const glm::vec3 y = ScreenUp();
        return glm::mat3(glm::cross(y, z), y, z);
    }

    platform::Quaternion Attitude() const {
        const glm::mat3 yaw = glm::mat3_cast(glm::angleAxis(Rad(gyroYawOffset), glm::vec3(0, 0, 1)));
        return platform::Quaternion(glm::normalize(glm::quat_cast(yaw * DeviceToEnu())));
    }
    platform::Vector3 Gravity() const { return platform::Vector3(glm::transpose(DeviceToEnu()) * glm::vec3(0, 0, -1)); }
    platform::Vector3 MagneticField() const {
        const float d = Rad(declination), i = Rad(inclination);
        const glm::vec3 field =
            fieldStrength * glm::vec3(std::sin(d) * std::cos(i), std::cos(d) * std::cos(i), -std::sin(i));
        return platform::Vector3(glm::transpose(DeviceToEnu()) * field);
    }

    // East-north-up to the scene's world axes (x east, y up, z north).
    static platform::Vector3 ToScene(glm::vec3 enu) { return {enu.x, enu.z, enu.y}; }
};

}  // namespace testsupport
