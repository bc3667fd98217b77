/*
 * Builds a device repository whose gyroscope, compass and positioning come from scripted doubles,
 * which a test steers through the fixture's own pointers. Those doubles, a fixed screen
 * orientation and a fixed runtime platform form the description the repository is built from. The
 * repository is initialised before the constructor returns, so a test can use it straight away.
 */
#pragma once

#include <memory>

#include "ar_view/DevicesServiceRepository.h"
#include "platform/services/FixedScreenOrientation.h"
#include "platform/services/ISystemInfo.h"
#include "platform/testing/ScriptedLocationService.h"
#include "platform/testing/ScriptedMotionSensors.h"

namespace testsupport {

class FixedPlatformInfo final : public platform::ISystemInfo {
  public:
    explicit FixedPlatformInfo(platform::RuntimePlatform platform) : platform_(platform) {}
    platform::SystemLanguage Language() const override { return platform::SystemLanguage::English; }
    platform::RuntimePlatform Platform() const override { return platform_; }

  private:
    platform::RuntimePlatform platform_;
};

// The device services over scripted sensors and positioning.
struct DeviceFixture {
    std::shared_ptr<platform::ScriptedMotionSensors> sensors = std::make_shared<platform::ScriptedMotionSensors>();
    std::shared_ptr<platform::ScriptedLocationService> location = std::make_shared<platform::ScriptedLocationService>();
    // Declared after the two doubles because members are built in declaration order and the
    // repository's initialiser reads both pointers.
    QUVO_Base::DevicesServiceRepository repository;

    // The gyroscope and compass pointers alias the shared sensors object: each points at a part of
    // it but shares ownership of the whole, so the parts cannot outlive their owner.
    explicit DeviceFixture(platform::RuntimePlatform runtime = platform::RuntimePlatform::Linux,
                           platform::ScreenOrientation orientation = platform::ScreenOrientation::LandscapeLeft)
        : repository(platform::DevicePlatform{std::shared_ptr<platform::IGyroscope>(sensors, &sensors->gyroscope),
                                              std::shared_ptr<platform::ICompass>(sensors, &sensors->compass), location,
                                              std::make_shared<platform::FixedScreenOrientation>(orientation),
                                              std::make_shared<FixedPlatformInfo>(runtime)}) {
        repository.Initialize();
    }
};

}  // namespace testsupport
