#pragma once

#include <optional>
#include <set>
#include <string>

#include "platform/core/math/Vector2.h"
#include "platform/services/DevicePermission.h"

namespace QUVO_Base {

// The command-line options of the desktop's device: its positioning source, the permissions it refuses, replay
// and recording, the simulated sensors' magnetic field and gyroscope, and the camera.
class DeviceOptions {
  public:
    // The receiver's place (longitude, latitude), or a route file, or an NMEA log; at most one of them.
    std::optional<platform::Vector2> gpsLocation;
    std::string gpsRoute;
    std::string gpsNmea;
    // One of QtPositioning's sources for a real receiver, "SOURCE[:KEY=VALUE,...]", in place of the simulated one.
    std::string gpsQt;
    // Seconds a started receiver stays Initializing.
    std::optional<double> gpsInitSeconds;
    std::set<platform::DevicePermission> denied;
    // "synthetic" or the name of a system camera; a video file played as the camera. At most one of them.
    std::string camera;
    std::string cameraFile;
    std::string replayFile;
    std::string recordFile;
    std::optional<float> declination;
    // Degrees, and degrees per second.
    std::optional<float> gyroYawOffset;
    std::optional<float> gyroYawDrift;
    // Microtesla, and the noise's seed.
    std::optional<float> compassNoise;
    std::optional<unsigned> noiseSeed;
    // Degrees a magnetic disturbance turns the compass's field at the start.
    std::optional<float> magDisturbance;

    static bool IsOption(const std::string& arg);
    // Throws platform::ArgumentException with a message for the user.
    void Parse(const std::string& arg, const std::string& value);
    // Throws platform::ArgumentException for options that exclude each other.
    void Check() const;
    static const char* Usage();
};

}  // namespace QUVO_Base
