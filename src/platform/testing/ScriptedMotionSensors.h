/*
 * Stands in for the motion sensors with plain public fields: a test writes a field, and the code
 * under test reads it back through the interface. The enabled flag does not gate the readings, so
 * a disabled sensor still returns what was set.
 */
#pragma once

#include "platform/services/ICompass.h"
#include "platform/services/IGyroscope.h"

namespace platform {

// A gyroscope and a compass whose readings the test sets directly.
class ScriptedMotionSensors {
  public:
    class Gyroscope final : public IGyroscope {
      public:
        bool enabled = false;
        Quaternion attitude = Quaternion::Identity();
        Vector3 gravity = Vector3::down();

        bool Enabled() const override { return enabled; }
        void SetEnabled(bool value) override { enabled = value; }
        Quaternion Attitude() const override { return attitude; }
        Vector3 Gravity() const override { return gravity; }
    };
    class Compass final : public ICompass {
      public:
        bool enabled = false;
        float trueHeading = 0.0f;
        float magneticHeading = 0.0f;
        Vector3 raw;
        // Stays put when other readings change; a test that needs a newer reading must set it as
        // well.
        double timestamp = 0.0;

        bool Enabled() const override { return enabled; }
        void SetEnabled(bool value) override { enabled = value; }
        float TrueHeading() const override { return trueHeading; }
        float MagneticHeading() const override { return magneticHeading; }
        Vector3 RawVector() const override { return raw; }
        double Timestamp() const override { return timestamp; }
    };

    // The sensors share no state: enabling one leaves the other as it was.
    Gyroscope gyroscope;
    Compass compass;
};

}  // namespace platform
