/*
 * Checks when the location service starts and stops the platform's positioning and when it
 * delivers fixes. A scripted platform stands behind the service, and the tests change its status
 * between engine frames. An updater polls that status every five seconds of engine time after a
 * start and raises an event while the platform is running. The fixture records the engine time of
 * each event, so most tests compare a list of times.
 */
#include "ar_view/DeviceLocationService.h"

#include <gtest/gtest.h>

#include <vector>

#include "ar_view/support/DeviceFixture.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"

namespace {

using platform::LocationServiceStatus;

class DeviceLocationServiceTest : public ::testing::Test {
  protected:
    platform::Engine engine;
    testsupport::DeviceFixture device;
    // Both references point into the device fixture, so it has to be declared before them.
    QUVO_Base::DeviceLocationService& service = *device.repository.LocationSvs();
    platform::ScriptedLocationService& platform = *device.location;
    // The engine times at which fixes arrived; frames of a quarter second keep the times exact.
    std::vector<double> fixes;
    platform::Disposable subscription = service.OnLocationUpdated.SubscribeScoped(
        [this](const platform::LocationInfo&) { fixes.push_back(engine.time().time); });

    // A quarter second is exact in binary, so the recorded times can be compared with ==; the
    // tolerance only guards the loop's end.
    void RunUntil(double seconds) {
        while (engine.time().time < seconds - 1e-6) engine.RunFrame(0.25);
    }
};

TEST_F(DeviceLocationServiceTest, StartsThePlatformAndDeliversTheFirstFixAfterFiveSeconds) {
    platform.statusAfterStart = LocationServiceStatus::Running;
    platform.data.latitude = 35.7f;
    platform.data.longitude = 139.8f;
    RunUntil(1);
    ASSERT_TRUE(service.StartLocation());
    EXPECT_EQ(platform.starts, 1);
    EXPECT_EQ(platform.startAccuracy, 10);
    EXPECT_EQ(platform.startDistance, 10);
    EXPECT_TRUE(testsupport::LogCapture::Current().Contains("StartLocation:True:Stopped"));
    RunUntil(16);
    // Started at 1, so the polls fall at 1 + 5 = 6, then 11 and 16.
    EXPECT_EQ(fixes, (std::vector<double>{6.0, 11.0, 16.0}));
    EXPECT_EQ(service.Location().latitude, 35.7f);
    EXPECT_EQ(service.Location().longitude, 139.8f);
}

// The poll at 5 finds the platform initializing and the one at 10 finds it failed. Neither
// delivers, yet the one at 15 does, so neither status ends the updater.
TEST_F(DeviceLocationServiceTest, NothingIsDeliveredWhileInitializingOrFailedButPollingGoesOn) {
    ASSERT_TRUE(service.StartLocation());
    RunUntil(6);
    platform.status = LocationServiceStatus::Failed;
    RunUntil(11);
    EXPECT_TRUE(fixes.empty());
    platform.status = LocationServiceStatus::Running;
    RunUntil(15);
    EXPECT_EQ(fixes, (std::vector<double>{15.0}));
}

TEST_F(DeviceLocationServiceTest, TheUpdaterEndsWhenThePlatformStops) {
    platform.statusAfterStart = LocationServiceStatus::Running;
    ASSERT_TRUE(service.StartLocation());
    RunUntil(5);
    platform.status = LocationServiceStatus::Stopped;
    RunUntil(10);
    // The poll at 10 has already seen Stopped. Running again brings no more fixes up to 30, which
    // shows that the updater ended rather than skipped a turn.
    platform.status = LocationServiceStatus::Running;
    RunUntil(30);
    EXPECT_EQ(fixes, (std::vector<double>{5.0}));
}

TEST_F(DeviceLocationServiceTest, ASecondStartLeavesOneUpdater) {
    platform.statusAfterStart = LocationServiceStatus::Running;
    ASSERT_TRUE(service.StartLocation());
    RunUntil(2);
    ASSERT_TRUE(service.StartLocation());
    EXPECT_EQ(platform.starts, 1) << "a running platform is not started again";
    // The logged status is the one found before starting: Stopped at a first start, Running here.
    EXPECT_TRUE(testsupport::LogCapture::Current().Contains("StartLocation:True:Running"));
    RunUntil(17);
    // Counted from the second start at 2. A surviving first updater would add fixes at 5, 10 and
    // 15.
    EXPECT_EQ(fixes, (std::vector<double>{7.0, 12.0, 17.0}));
}

TEST_F(DeviceLocationServiceTest, RefusesWhenTheUserDisallowsOrThePlatformFailed) {
    platform.enabledByUser = false;
    EXPECT_FALSE(service.StartLocation());
    platform.enabledByUser = true;
    platform.status = LocationServiceStatus::Failed;
    EXPECT_FALSE(service.StartLocation());
    EXPECT_EQ(platform.starts, 0);
    EXPECT_FALSE(testsupport::LogCapture::Current().Contains("StartLocation:"));
    // With the platform running, an updater left behind by either refused call would now deliver
    // fixes.
    platform.status = LocationServiceStatus::Running;
    RunUntil(20);
    EXPECT_TRUE(fixes.empty());
}

TEST_F(DeviceLocationServiceTest, StopWhileInitializingStopsThePlatformAndDeliversNothing) {
    ASSERT_TRUE(service.StartLocation());
    RunUntil(2);
    service.StopLocation();
    EXPECT_EQ(platform.stops, 1) << "a receiver still looking for a fix keeps running after the switch went off";
    // Running is set after the stop, so an updater that outlived it would deliver at 5.
    platform.status = LocationServiceStatus::Running;
    RunUntil(20);
    EXPECT_TRUE(fixes.empty());
    // No updater exists by now, yet the platform is still told to stop.
    service.StopLocation();
    EXPECT_EQ(platform.stops, 2) << "a running platform is stopped";
}

TEST_F(DeviceLocationServiceTest, AHandlerThatStopsOrRestartsPositioningEndsThatUpdater) {
    platform.statusAfterStart = LocationServiceStatus::Running;
    int restarts = 0;
    // Subscribed after the fixture's recorder and called from inside the updater's own event, so
    // the service must cope with being restarted or stopped while it delivers.
    auto restart = service.OnLocationUpdated.SubscribeScoped([&](const platform::LocationInfo&) {
        if (restarts++ == 0)
            service.StartLocation();
        else
            service.StopLocation();
    });
    ASSERT_TRUE(service.StartLocation());
    RunUntil(30);
    // Restarted inside the first fix's handler; the new updater's first fix stops it.
    EXPECT_EQ(fixes, (std::vector<double>{5.0, 10.0}));
}

TEST_F(DeviceLocationServiceTest, DisposeEndsTheUpdater) {
    platform.statusAfterStart = LocationServiceStatus::Running;
    ASSERT_TRUE(service.StartLocation());
    // No frame has run since the start, so the updater is ended before its first poll at 5.
    service.Dispose();
    RunUntil(20);
    EXPECT_TRUE(fixes.empty());
}

}  // namespace
