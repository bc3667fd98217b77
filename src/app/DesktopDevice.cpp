/*
 * Assembles the simulated sensors, receiver, camera and permissions into one device and runs it
 * frame by frame. Config::Load turns the options into settings and reads the track and replay
 * files; the constructor builds the parts from them, and Platform hands those parts to the device
 * services. BeginFrame feeds replay and camera before the frame's work, and EndFrame records what
 * came out of it. Dump and ConsoleLine show the simulated pose beside what the attached repository
 * last read, and manage without a repository.
 */
#include "app/DesktopDevice.h"

#include <cmath>

#include "platform/core/CompositeFormat.h"
#include "platform/core/math/Mathf.h"
#include "platform/services/NmeaLog.h"

namespace QUVO_Base {

using nlohmann::json;
using platform::DevicePermission;
using platform::LocationInfo;
using platform::Quaternion;

namespace {

// Degrees clockwise from north of the direction the rotation turns forward to.
float Bearing(Quaternion rotation) {
    // Projects the turned forward vector on the ground plane; taking x before z makes the angle
    // run clockwise from north. A forward of (-1, 0, 0) gives -90 degrees, which the next step
    // turns into 270.
    const platform::Vector3 forward = rotation * platform::Vector3::forward();
    const float degrees = std::atan2(forward.x, forward.z) * platform::Mathf::Rad2Deg;
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

json FixJson(const LocationInfo& fix) {
    return {{"latitude", fix.latitude},
            {"longitude", fix.longitude},
            {"altitude", fix.altitude},
            {"horizontalAccuracy", fix.horizontalAccuracy},
            {"verticalAccuracy", fix.verticalAccuracy},
            {"timestamp", fix.timestamp}};
}

}  // namespace

DesktopDevice::Config DesktopDevice::Config::Load(const DeviceOptions& options, platform::Vector2 startLocation) {
    Config config;
    auto& sensors = config.sensors;
    // Each option that was not given leaves the default already in the settings, so the defaults
    // live in one place only.
    sensors.declination = options.declination.value_or(sensors.declination);
    sensors.gyroYawOffset = options.gyroYawOffset.value_or(sensors.gyroYawOffset);
    sensors.gyroYawDrift = options.gyroYawDrift.value_or(sensors.gyroYawDrift);
    sensors.compassNoise = options.compassNoise.value_or(sensors.compassNoise);
    sensors.magDisturbance = options.magDisturbance.value_or(sensors.magDisturbance);
    sensors.noiseSeed = options.noiseSeed.value_or(sensors.noiseSeed);
    // The first source found wins, route before log before fixed point. DeviceOptions::Check
    // rejects combinations, so this order matters only for options that did not pass through it.
    if (!options.gpsRoute.empty()) {
        config.track = platform::LocationTrack::LoadRoute(options.gpsRoute);
    } else if (!options.gpsNmea.empty()) {
        config.track = platform::NmeaLog::Load(options.gpsNmea);
        config.stampWithClock = false;
    } else {
        const platform::Vector2 at = options.gpsLocation.value_or(startLocation);
        config.track = platform::LocationTrack::At(at.x, at.y);
    }
    config.initializingSeconds = options.gpsInitSeconds.value_or(config.initializingSeconds);
    config.denied = options.denied;
    if (!options.replayFile.empty()) {
        config.replay = platform::DeviceRecording::Load(options.replayFile);
    }
    config.recordFile = options.recordFile;
    return config;
}

// The initialisers run in the order the members are declared, and that order matters: clock_ is
// set before the parts that copy it, and location_ before receiver_ falls back to it.
// HasSimulatedReceiver relies on that fallback sharing the same object.
DesktopDevice::DesktopDevice(Config config, std::function<double()> clock,
                             std::shared_ptr<const platform::ISystemInfo> system)
    : clock_(std::move(clock)),
      device_(std::make_shared<platform::SimulatedDevice>(clock_, config.sensors)),
      location_(std::make_shared<platform::SimulatedLocationService>(
          clock_, std::move(config.track), config.initializingSeconds, config.stampWithClock)),
      receiver_(config.receiver ? config.receiver : location_),
      system_(std::move(system)),
      screen_(std::make_shared<platform::FixedScreenOrientation>(platform::ScreenOrientation::LandscapeLeft)),
      permissions_(std::make_shared<platform::DesktopPermissions>(config.denied)),
      camera_(std::make_shared<DesktopCamera>(clock_, std::move(config.cameraSources), std::move(config.camera))) {
    // Refusal is applied to the simulated receiver only; a receiver passed in the config is not
    // told of it.
    if (!permissions_->IsGranted(DevicePermission::Location)) {
        location_->Deny();
    }
    // The replay steers the simulated receiver, while the recorder below listens to receiver_,
    // which may be a real one. Both are given the objects themselves, which the shared pointers of
    // this class keep alive.
    if (config.replay) {
        replay_.emplace(std::move(*config.replay), *device_, *location_);
    }
    if (!config.recordFile.empty()) {
        recorder_.emplace(config.recordFile, *device_, *receiver_);
    }
}

platform::DevicePlatform DesktopDevice::Platform() {
    // These pointers address a sensor inside the simulated device but share ownership of the whole
    // device, so a sensor stays valid as long as a service holds it.
    return {std::shared_ptr<platform::IGyroscope>(device_, &device_->gyroscope()),
            std::shared_ptr<platform::ICompass>(device_, &device_->compass()), receiver_, screen_, system_};
}

void DesktopDevice::BeginFrame() {
    // The replay comes first so that the frame's own polling already sees the entries due at this
    // time.
    if (replay_) {
        replay_->Advance(clock_());
    }
    camera_->Update();
}

void DesktopDevice::EndFrame() {
    if (!recorder_) {
        return;
    }
    const double now = clock_();
    // Each delivered fix, in the frame it was delivered: the replay hands it to the next poll of that frame.
    if (const auto* service = repository_ ? repository_->LocationSvs() : nullptr;
        service && service->HasLocation() && recordedFix_ != service->Location()) {
        // A fix equal to the last recorded one is skipped, so a receiver that stands still with an
        // unchanged fix adds one entry and not one per frame.
        recorder_->RecordFix(now, service->Location());
        recordedFix_ = service->Location();
    }
    recorder_->Capture(now);
}

json DesktopDevice::Dump() const {
    const platform::DevicePose pose = device_->Pose();
    // The keys fused and location start as null and are filled in only when the repository has
    // something to show, so a reader of the dump finds them in every case.
    json out = {{"pose", {{"heading", pose.heading}, {"pitch", pose.pitch}, {"roll", pose.roll}}},
                {"magDisturbance", device_->settings().magDisturbance},
                {"fused", nullptr},
                {"location", nullptr},
                {"camera", camera_->Dump()}};
    const auto fused = repository_ ? repository_->LastCompassGyroLocalRotation() : std::nullopt;
    if (fused) {
        const platform::Vector3 euler = fused->eulerAngles();
        out["fused"] = {{"quaternion", {fused->x, fused->y, fused->z, fused->w}},
                        {"euler", {euler.x, euler.y, euler.z}},
                        {"heading", Bearing(*fused)}};
    }
    if (const auto* service = repository_ ? repository_->LocationSvs() : nullptr) {
        // The fix is null until the service has a location, even though its status is already
        // shown.
        out["location"] = {{"status", platform::LocationServiceStatusName(service->Status())},
                           {"enabledByUser", service->isEnabledByUser()},
                           {"fix", service->HasLocation() ? FixJson(service->Location()) : json(nullptr)}};
    }
    return out;
}

std::string DesktopDevice::ConsoleLine() const {
    const platform::DevicePose pose = device_->Pose();
    std::string line = platform::CompositeFormat("Device: heading {0:0.0} pitch {1:0.0} roll {2:0.0}",
                                                 {pose.heading, pose.pitch, pose.roll});
    const auto fused = repository_ ? repository_->LastCompassGyroLocalRotation() : std::nullopt;
    // A dash stands for a missing fused rotation, which keeps this part of the line present from
    // the start.
    line += fused ? platform::CompositeFormat(" / fused {0:0.0}", {Bearing(*fused)}) : std::string(" / fused -");
    if (const auto* service = repository_ ? repository_->LocationSvs() : nullptr) {
        line += " / GPS " + std::string(platform::LocationServiceStatusName(service->Status()));
        if (!service->isEnabledByUser()) line += " (denied)";
        if (service->HasLocation()) {
            const LocationInfo& fix = service->Location();
            line += platform::CompositeFormat(" {0:0.00000}, {1:0.00000} ±{2:0.#} m",
                                              {fix.latitude, fix.longitude, fix.horizontalAccuracy});
        }
    }
    return line;
}

}  // namespace QUVO_Base
