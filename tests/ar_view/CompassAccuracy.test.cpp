/*
 * Checks how compass accuracy is graded from correction samples, each a jump in degrees and a
 * magnetic field strength. The first test feeds samples straight to the estimator to pin its
 * thresholds and its three-second window. The second drives a simulated phone through the device
 * repository, whose correction event passes samples to the estimator, while a magnetic disturbance
 * is switched on and off. Both use a made-up clock, so no real time passes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "ar_view/CompassAccuracyEstimator.h"
#include "ar_view/DevicesServiceRepository.h"
#include "ar_view/support/DeviceFixture.h"
#include "platform/services/FixedScreenOrientation.h"
#include "platform/services/SimulatedDevice.h"
#include "platform/testing/ScriptedLocationService.h"

namespace {

using QUVO_Base::CompassAccuracy;
using QUVO_Base::CompassAccuracyEstimator;
using QUVO_Base::DevicesServiceRepository;

TEST(CompassAccuracyEstimatorTest, TheWorstSampleOfTheLastThreeSecondsDecides) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* id;
        float jump, strength;
        CompassAccuracy expected;
    };
    // The limits are tested from both sides: a jump of exactly 5 is already Fair and exactly 15
    // already Poor, while strengths of exactly 25 and 65 are still Good. NaN in either field must
    // give Poor, although comparisons with NaN are false.
    const std::vector<Case> cases = {
        {"steady", 1, 46, CompassAccuracy::Good},
        {"fair from 5 degrees", 5, 46, CompassAccuracy::Fair},
        {"still fair", 14.9f, 46, CompassAccuracy::Fair},
        {"poor from 15 degrees", 15, 46, CompassAccuracy::Poor},
        {"weakest Earth field", 0, 25, CompassAccuracy::Good},
        {"strongest Earth field", 0, 65, CompassAccuracy::Good},
        {"too weak", 0, 24.9f, CompassAccuracy::Poor},
        {"too strong", 0, 65.1f, CompassAccuracy::Poor},
        {"no field", 0, nan, CompassAccuracy::Poor},
        {"no jump", nan, 46, CompassAccuracy::Poor},
    };
    for (const auto& c : cases) {
        CompassAccuracyEstimator estimator;
        // The sample under test lies between two good ones, so an estimator that judged by the
        // latest sample alone would fail.
        estimator.AddSample(10, {0, 46});
        estimator.AddSample(10.1, {c.jump, c.strength});
        estimator.AddSample(10.2, {0, 46});
        EXPECT_EQ(estimator.Accuracy(10.2), c.expected) << c.id;
    }

    CompassAccuracyEstimator estimator;
    EXPECT_EQ(estimator.Accuracy(0), CompassAccuracy::None) << "nothing to judge by";
    estimator.AddSample(1, {30, 46});
    estimator.AddSample(2, {8, 46});
    estimator.AddSample(3, {0, 46});
    // At 3.9 the sample from 1 is 2.9 s old and its jump of 30 still counts. At 4.1 it is 3.1 s
    // old, leaving the jump of 8 to decide; at 5.1 only the sample from 3 remains, and at 6.1 none
    // does.
    EXPECT_EQ(estimator.Accuracy(3.9), CompassAccuracy::Poor);
    EXPECT_EQ(estimator.Accuracy(4.1), CompassAccuracy::Fair) << "the big jump has passed";
    EXPECT_EQ(estimator.Accuracy(5.1), CompassAccuracy::Good);
    EXPECT_EQ(estimator.Accuracy(6.1), CompassAccuracy::None) << "a compass that went quiet is not vouched for";
}

// The simulated phone held still, its compass fused as the screen does once a frame, judged as the samples come.
class CompassUnderDisturbanceTest : public ::testing::Test {
  protected:
    // The one clock for the device, which reads it through the lambda, and for the sample times
    // given to the estimator.
    double now = 0;
    std::shared_ptr<platform::SimulatedDevice> device =
        std::make_shared<platform::SimulatedDevice>([this] { return now; });
    // The gyroscope and compass pointers share ownership of the whole device, so it lives as long
    // as the repository holds either part.
    DevicesServiceRepository repository{platform::DevicePlatform{
        std::shared_ptr<platform::IGyroscope>(device, &device->gyroscope()),
        std::shared_ptr<platform::ICompass>(device, &device->compass()),
        std::make_shared<platform::ScriptedLocationService>(),
        std::make_shared<platform::FixedScreenOrientation>(platform::ScreenOrientation::LandscapeLeft),
        std::make_shared<testsupport::FixedPlatformInfo>(platform::RuntimePlatform::Linux)}};
    CompassAccuracyEstimator estimator;
    // Declared last and so destroyed first, while the estimator and repository that its handler
    // connects still exist.
    platform::Disposable subscription;

    void SetUp() override {
        repository.Initialize();
        device->gyroscope().SetEnabled(true);
        device->compass().SetEnabled(true);
        device->SetTarget({120, 10, 0});
        subscription = repository.OnCompassCorrection.SubscribeScoped(
            [this](const DevicesServiceRepository::CorrectionSample& sample) { estimator.AddSample(now, sample); });
    }

    // Steps the clock at 30 frames a second. The small tolerance keeps accumulated rounding from
    // adding a frame when the clock is already at the target.
    void RunUntil(double until) {
        while (now < until - 1e-9) {
            now += 1.0 / 30.0;
            // Called for its effect, since the fusing raises the correction samples; the rotation
            // itself is not needed.
            repository.CompassGyroLocalRotation();
        }
    }
};

TEST_F(CompassUnderDisturbanceTest, GoodWithoutPoorWithAStrongOneFairWithASmallOneAndGoodAgainAfter) {
    struct Step {
        double at;
        // Empty leaves the current disturbance as it is, whereas 0 removes it.
        std::optional<float> disturbance;  // set at that time
        double judgedAt;
        CompassAccuracy expected;
    };
    // The rows run in order on one clock and build on each other. At 9 s the jump from 5 s has
    // left the window, so only the field strength can still give Poor; by 12.5 s the jump back at
    // 9 s is 3.5 s old and the grade recovers.
    const std::vector<Step> steps = {
        {0, std::nullopt, 1, CompassAccuracy::Poor},  // the first sample turns the correction at once
        {0, std::nullopt, 5, CompassAccuracy::Good},
        {5, 60.0f, 5.5, CompassAccuracy::Poor},
        {5.5, std::nullopt, 9, CompassAccuracy::Poor},  // converged, but the field is too strong for the Earth's
        {9, 0.0f, 9.5, CompassAccuracy::Poor},          // the jump back
        {9.5, std::nullopt, 12.5, CompassAccuracy::Good},
        {13, 10.0f, 13.5, CompassAccuracy::Fair},
        {13.5, std::nullopt, 18, CompassAccuracy::Good},  // once converged, a steady small one looks like a declination
    };
    for (const auto& step : steps) {
        // Does nothing when that time has already passed, as in the second row.
        RunUntil(step.at);
        if (step.disturbance) device->SetMagDisturbance(*step.disturbance);
        RunUntil(step.judgedAt);
        EXPECT_EQ(estimator.Accuracy(now), step.expected) << "at " << step.judgedAt << " s";
    }
}

}  // namespace
