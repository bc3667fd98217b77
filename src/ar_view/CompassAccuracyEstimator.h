#pragma once

#include <deque>

#include "ar_view/CompassAccuracy.h"
#include "ar_view/DevicesServiceRepository.h"

namespace QUVO_Base {

// Judges the compass by its recent samples: how far each one made the fused rotation's correction jump (a compass
// that disagrees with the gyroscope) and whether its field strength is one the Earth gives. The worst sample of
// the last few seconds decides, so a disturbance shows for a while after it passed.
class CompassAccuracyEstimator {
  public:
    static constexpr double kWindowSeconds = 3.0;
    // Jumps from which the compass is fair, and poor.
    static constexpr float kFairJumpDegrees = 5.0f;
    static constexpr float kPoorJumpDegrees = 15.0f;
    // The Earth's field at the surface, in microtesla; anything else is disturbed.
    static constexpr float kMinFieldStrength = 25.0f;
    static constexpr float kMaxFieldStrength = 65.0f;

    // A sample that arrived at `time` (seconds; never going back).
    void AddSample(double time, const DevicesServiceRepository::CorrectionSample& sample);
    // None when no sample arrived within the window before `now`.
    CompassAccuracy Accuracy(double now) const;

  private:
    struct Entry {
        double time;
        DevicesServiceRepository::CorrectionSample sample;
    };
    static CompassAccuracy Judge(const DevicesServiceRepository::CorrectionSample& sample);

    std::deque<Entry> samples_;
};

}  // namespace QUVO_Base
