#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "app/DesktopCamera.h"
#include "app/DeviceOptions.h"
#include "ar_view/DevicesServiceRepository.h"
#include "platform/services/CameraPlatform.h"
#include "platform/services/DesktopPermissions.h"
#include "platform/services/DevicePlatform.h"
#include "platform/services/DeviceRecorder.h"
#include "platform/services/DeviceRecording.h"
#include "platform/services/DeviceReplay.h"
#include "platform/services/FixedScreenOrientation.h"
#include "platform/services/LocationTrack.h"
#include "platform/services/SimulatedDevice.h"
#include "platform/services/SimulatedLocationService.h"

namespace QUVO_Base {

// The phone the desktop stands in for: the simulated sensors and receiver, steered by keys and scripts or
// driven by a replay, optionally recorded, with its camera and the permissions the command line refuses. The screen is a
// landscape-left window on Linux, so there is no Android permission path.
class DesktopDevice {
  public:
    // What the options ask for, with their files read.
    struct Config {
        platform::SimulatedDevice::Settings sensors;
        platform::LocationTrack track;
        // An NMEA log's fixes keep the log's times.
        bool stampWithClock = true;
        double initializingSeconds = platform::SimulatedLocationService::kDefaultInitializingSeconds;
        std::set<platform::DevicePermission> denied;
        std::optional<platform::DeviceRecording> replay;
        std::string recordFile;
        // A real receiver in place of the simulated one; scripts and replays then leave positioning alone.
        std::shared_ptr<platform::ILocationService> receiver;
        // The camera's source, and what builds the sources of the operating system (none: those show no camera).
        DesktopCamera::Source camera;
        DesktopCamera::SystemSources cameraSources;

        // The receiver is at `startLocation` unless the options say otherwise. Throws platform::Exception
        // subclasses naming the file and line that is wrong.
        static Config Load(const DeviceOptions& options, platform::Vector2 startLocation);
    };

    // clock() is the engine's frame time. Throws platform::IOException when the recording cannot be written.
    DesktopDevice(Config config, std::function<double()> clock, std::shared_ptr<const platform::ISystemInfo> system);

    // What the device services are built on.
    platform::DevicePlatform Platform();
    platform::SimulatedDevice& device() { return *device_; }
    platform::SimulatedLocationService& location() { return *location_; }
    // False when a real receiver stands in for the simulated one.
    bool HasSimulatedReceiver() const { return receiver_ == location_; }
    std::shared_ptr<platform::IPermissions> permissions() const { return permissions_; }
    platform::DesktopPermissions& desktopPermissions() { return *permissions_; }
    DesktopCamera& camera() { return *camera_; }
    // What the camera feed is built on.
    platform::CameraPlatform CameraPlatform() const { return {camera_, permissions_, screen_, system_}; }
    // The services whose state the dump and the console show.
    void Attach(std::shared_ptr<DevicesServiceRepository> repository) { repository_ = std::move(repository); }

    // Start of a frame: the replay's due entries and the camera's newest frames. End of a frame: the recording of what was delivered.
    void BeginFrame();
    void EndFrame();

    // {pose, fused, location} as the scene dump shows them; fused is what the screen read last.
    nlohmann::json Dump() const;
    // One line for the debug console: pose, fused heading, positioning.
    std::string ConsoleLine() const;

  private:
    std::function<double()> clock_;
    std::shared_ptr<platform::SimulatedDevice> device_;
    std::shared_ptr<platform::SimulatedLocationService> location_;
    std::shared_ptr<platform::ILocationService> receiver_;
    std::shared_ptr<const platform::ISystemInfo> system_;
    std::shared_ptr<platform::FixedScreenOrientation> screen_;
    std::shared_ptr<platform::DesktopPermissions> permissions_;
    std::shared_ptr<DesktopCamera> camera_;
    std::optional<platform::DeviceReplay> replay_;
    std::optional<platform::DeviceRecorder> recorder_;
    std::shared_ptr<DevicesServiceRepository> repository_;
    std::optional<platform::LocationInfo> recordedFix_;
};

}  // namespace QUVO_Base
