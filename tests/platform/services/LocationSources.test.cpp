/*
 * Checks three sources of location fixes without a real receiver: a written route, a recorded NMEA
 * log and a simulated service. Both parsers yield a track of timed points that is read through
 * FixAt, but a route is interpolated between its points while a log jumps from fix to fix. A bad
 * route line ends the parse with a FormatException, whereas a bad log line costs a warning and is
 * skipped. The service reads its time from a variable that the tests set by hand, so no test has
 * to wait.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Exceptions.h"
#include "platform/services/LocationTrack.h"
#include "platform/services/NmeaLog.h"
#include "platform/services/SimulatedLocationService.h"
#include "support/LogCapture.h"
#include "support/NmeaSentence.h"

namespace {

using platform::FormatException;
using platform::LocationServiceStatus;
using platform::LocationTrack;
using platform::NmeaLog;
using platform::SimulatedLocationService;

TEST(LocationTrackTest, RouteMovesBetweenItsPointsAndHoldsAtItsEnds) {
    // The comment and the blank line add no point. The first point leaves out its altitude, which
    // counts as 0, so halfway at time 5 the altitude is (0 + 20) / 2 = 10.
    const auto route = LocationTrack::ParseRoute("# t,lon,lat,alt\n0,139.0,35.0\n\n10, 139.1, 35.2, 20\n", "r");
    EXPECT_FLOAT_EQ(route.FixAt(-1).longitude, 139.0f);
    EXPECT_FLOAT_EQ(route.FixAt(5).longitude, 139.05f);
    EXPECT_FLOAT_EQ(route.FixAt(5).latitude, 35.1f);
    EXPECT_FLOAT_EQ(route.FixAt(5).altitude, 10.0f);
    EXPECT_FLOAT_EQ(route.FixAt(99).latitude, 35.2f);
    EXPECT_EQ(route.FixAt(5).horizontalAccuracy, LocationTrack::kHorizontalAccuracy);
}

TEST(LocationTrackTest, BadRoutesNameTheirLine) {
    // Each case breaks one rule: a missing field, text in place of a number, a longitude above
    // 180, a time that goes back, and a route without points. The last has no line to blame, so
    // its message carries the source name alone.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"0,139,35\n1,139\n", "r line 2:"},
        {"0,139,35\nx,139,35\n", "r line 2:"},
        {"0,200,35\n", "r line 1:"},
        {"5,139,35\n1,139,35\n", "r line 2: the times of a route do not go back"},
        {"# nothing\n", "r: a route needs at least one point"},
    };
    for (const auto& c : cases) {
        try {
            LocationTrack::ParseRoute(c.text, "r");
            // Reached only if the bad text was accepted. Without it such a case would pass, as the
            // check in the catch block would not run.
            ADD_FAILURE() << c.text;
        } catch (const FormatException& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(NmeaLogTest, ReadsRmcAndGgaFixesTimedFromTheFirst) {
    // The GGA and RMC sentences of 12:00:00 merge into one point: altitude and HDOP come from the
    // first, the date from the second. GSV carries no position and status V marks a fix as void,
    // so five sentences give two points.
    const std::string log =
        testsupport::NmeaSentence("GPGGA,120000.00,3544.5926,N,13950.8404,E,1,08,0.9,12.5,M,39.0,M,,") +
        testsupport::NmeaSentence("GPRMC,120000.00,A,3544.5926,N,13950.8404,E,0.0,0.0,241226,,,A") +
        testsupport::NmeaSentence("GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00") +
        testsupport::NmeaSentence("GNRMC,120002.50,A,3544.6000,S,13950.9000,W,0.0,0.0,241226,,,A") +
        testsupport::NmeaSentence("GPRMC,120004.00,V,,,,,,,241226,,,N");
    const auto track = NmeaLog::Parse(log, "log");
    ASSERT_EQ(track.points().size(), 2u);
    const auto& first = track.points()[0];
    EXPECT_EQ(first.time, 0.0);
    // NMEA writes degrees and minutes together: 3544.5926 is 35 degrees and 44.5926 minutes, about
    // 35.7432 degrees.
    EXPECT_NEAR(first.fix.latitude, 35 + 44.5926 / 60, 1e-5);
    EXPECT_NEAR(first.fix.longitude, 139 + 50.8404 / 60, 1e-5);
    EXPECT_FLOAT_EQ(first.fix.altitude, 12.5f);
    EXPECT_FLOAT_EQ(first.fix.horizontalAccuracy, 0.9f * NmeaLog::kMetresPerHdop);
    EXPECT_EQ(first.fix.timestamp, 1798113600.0) << "2026-12-24 12:00:00 UTC";
    const auto& second = track.points()[1];
    EXPECT_EQ(second.time, 2.5);
    EXPECT_LT(second.fix.latitude, 0);
    EXPECT_LT(second.fix.longitude, 0);
    // At 2.4 the second fix, due at 2.5, must not show yet, not even in part.
    EXPECT_EQ(track.FixAt(2.4).latitude, first.fix.latitude) << "a log holds each fix until the next";
}

TEST(NmeaLogTest, SkipsBadSentencesWithOneWarningEach) {
    std::string corrupt = testsupport::NmeaSentence("GPRMC,120001.00,A,3544.5926,N,13950.8404,E,0.0,0.0,241226,,,A");
    // Changes a latitude digit after the checksum was made. The sentence still reads as a
    // plausible fix, so only the checksum gives it away.
    corrupt[20] = '9';
    const std::string log = testsupport::NmeaSentence("GPRMC,120000.00,A,3544.5926,N,13950.8404,E,0.0,0.0,241226,,,A") +
                            corrupt + "garbage\n" +
                            testsupport::NmeaSentence("GPGGA,120002.00,35xx.5926,N,13950.8404,E,1,08,0.9,12.5,M,,,,") +
                            testsupport::NmeaSentence("GPRMC,120003,A") +
                            testsupport::NmeaSentence("GPRMC,120004.00,A,3544.5926,N,13950.8404,E,0,0,241226,,,A");
    const auto track = NmeaLog::Parse(log, "log");
    EXPECT_EQ(track.points().size(), 2u);
    const auto warnings = testsupport::LogCapture::Current().Messages(platform::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 4u);
    EXPECT_EQ(warnings[0], "log line 2: wrong checksum, sentence skipped");
    EXPECT_EQ(warnings[1], "log line 3: not an NMEA sentence, sentence skipped");
    EXPECT_EQ(warnings[2].rfind("log line 4: bad latitude", 0), 0u) << warnings[2];
    EXPECT_EQ(warnings[3], "log line 5: too few fields, sentence skipped");
    // A log without a single usable fix throws instead of giving an empty track.
    EXPECT_THROW(NmeaLog::Parse("garbage\n", "empty"), FormatException);
}

// The service's clock reads now through the fixture, so assigning now moves its time. now is
// declared first and thus has its value before the service is built.
class SimulatedLocationServiceTest : public ::testing::Test {
  protected:
    double now = 10;
    SimulatedLocationService service{[this] { return now; }, LocationTrack::At(139.8f, 35.7f), 1.5};
};

TEST_F(SimulatedLocationServiceTest, InitializesForAMomentThenRunsAtItsPlace) {
    EXPECT_EQ(service.Status(), LocationServiceStatus::Stopped);
    service.Start(10, 10);
    EXPECT_EQ(service.Status(), LocationServiceStatus::Initializing);
    // Started at 10 with 1.5 seconds of initializing, the service is ready at 11.5, and that very
    // moment already counts as running.
    now = 11.5;
    EXPECT_EQ(service.Status(), LocationServiceStatus::Running);
    EXPECT_FLOAT_EQ(service.LastData().latitude, 35.7f);
    EXPECT_EQ(service.LastData().timestamp, 11.5);
    service.MoveTo(135.5f, 34.7f);
    EXPECT_FLOAT_EQ(service.LastData().longitude, 135.5f);
    service.Stop();
    EXPECT_EQ(service.Status(), LocationServiceStatus::Stopped);
}

TEST_F(SimulatedLocationServiceTest, ForcedStatesAndARefusal) {
    service.Start(10, 10);
    EXPECT_TRUE(service.Force("initializing"));
    now = 100;
    EXPECT_EQ(service.Status(), LocationServiceStatus::Initializing) << "a forced Initializing lasts";
    EXPECT_TRUE(service.Force("failed"));
    EXPECT_EQ(service.Status(), LocationServiceStatus::Failed);
    // A refusal stops the service and outlives the stop: the next Start leads to Failed until
    // another state is forced.
    EXPECT_TRUE(service.Force("denied"));
    EXPECT_FALSE(service.IsEnabledByUser());
    EXPECT_EQ(service.Status(), LocationServiceStatus::Stopped);
    service.Start(10, 10);
    EXPECT_EQ(service.Status(), LocationServiceStatus::Failed) << "starting against the user's refusal fails";
    EXPECT_TRUE(service.Force("running"));
    EXPECT_TRUE(service.IsEnabledByUser());
    // An unknown word returns false and leaves the state as it was.
    EXPECT_FALSE(service.Force("flying"));
    EXPECT_EQ(service.Status(), LocationServiceStatus::Running);
}

}  // namespace
