/*
 * Keeps a sliding window of samples and reports the worst verdict in it. Adding prunes old
 * samples, but reading filters again by the caller's time, because nothing is pruned once samples
 * stop coming.
 */
#include "ar_view/CompassAccuracyEstimator.h"

#include <algorithm>

namespace QUVO_Base {

void CompassAccuracyEstimator::AddSample(double time, const DevicesServiceRepository::CorrectionSample& sample) {
    samples_.push_back({time, sample});
    // The sample just added is never older than the window, so the deque cannot run empty here.
    while (samples_.front().time < time - kWindowSeconds) {
        samples_.pop_front();
    }
}

CompassAccuracy CompassAccuracyEstimator::Accuracy(double now) const {
    CompassAccuracy worst = CompassAccuracy::None;
    for (const Entry& entry : samples_) {
        if (entry.time >= now - kWindowSeconds) {
            // Taking the maximum relies on the enum's values rising from None to Poor.
            worst = std::max(worst, Judge(entry.sample));
        }
    }
    return worst;
}

// A field out of the Earth's range or not even a number is poor.
CompassAccuracy CompassAccuracyEstimator::Judge(const DevicesServiceRepository::CorrectionSample& sample) {
    if (!(sample.fieldStrength >= kMinFieldStrength && sample.fieldStrength <= kMaxFieldStrength) ||
        !(sample.jumpDegrees < kPoorJumpDegrees)) {
        return CompassAccuracy::Poor;
    }
    return sample.jumpDegrees < kFairJumpDegrees ? CompassAccuracy::Good : CompassAccuracy::Fair;
}

}  // namespace QUVO_Base
