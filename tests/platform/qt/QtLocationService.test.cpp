/*
 * Feeds the location service small NMEA logs written to the temporary directory and follows its
 * status from Stopped through Initializing to Running and back. Positions arrive through Qt's
 * event loop, so a test has to pump events between Start and its checks, which the waiting helper
 * does. A last test covers source strings that the constructor refuses.
 */
#include "platform/qt/QtLocationService.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/Exceptions.h"
#include "platform/qt/QtTestApplication.h"
#include "support/NmeaSentence.h"

namespace {

namespace fs = std::filesystem;
using platform::LocationServiceStatus;
using platform::QtLocationService;

// Qt delivers positions from its event loop; this waits for the status in real time, as the receiver does. A file
// source reads its file at once, so a second is plenty.
bool WaitFor(const QtLocationService& service, LocationServiceStatus status) {
    // The steady clock cannot be set back or forward, so a change of the system time neither cuts
    // the wait short nor prolongs it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (service.Status() != status && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return service.Status() == status;
}

TEST(QtLocationServiceTest, AnNmeaSourceInitializesThenRunsWithItsFixes) {
    ASSERT_TRUE(testsupport::QtTestApplication::Ensure());
    // The process id keeps test processes that run side by side from sharing a log.
    const fs::path log = fs::temp_directory_path() / ("qt-nmea-" + std::to_string(::getpid()) + ".nmea");
    // The temporary stream closes at the end of the statement, so the log is complete before the
    // service opens it. NMEA packs degrees and minutes together: 3542.0000 is 35 + 42/60 = 35.7
    // degrees and 13948.0000 is 139 + 48/60 = 139.8.
    std::ofstream(log) << testsupport::NmeaSentence("GPRMC,120000.00,A,3542.0000,N,13948.0000,E,0,0,241226,,,A")
                       << testsupport::NmeaSentence("GPRMC,120001.00,A,3542.0000,N,13948.0000,E,0,0,241226,,,A");
    QtLocationService service("nmea:nmea.source=" + log.string());
    EXPECT_EQ(service.Status(), LocationServiceStatus::Stopped);
    service.Start(10, 10);
    EXPECT_NE(service.Status(), LocationServiceStatus::Stopped) << "a file source may answer at once";
    ASSERT_TRUE(WaitFor(service, LocationServiceStatus::Running));
    EXPECT_FLOAT_EQ(service.LastData().latitude, 35.7f);
    EXPECT_FLOAT_EQ(service.LastData().longitude, 139.8f);
    // The first sentence's time, 24 December 2026 12:00:00 UTC, in Unix seconds; the second
    // sentence would give one more.
    EXPECT_EQ(service.LastData().timestamp, 1798113600.0);
    EXPECT_TRUE(std::isfinite(service.LastData().horizontalAccuracy));
    EXPECT_TRUE(service.IsEnabledByUser());
    service.Stop();
    EXPECT_EQ(service.Status(), LocationServiceStatus::Stopped);
    fs::remove(log);
}

TEST(QtLocationServiceTest, ASourceWithoutFixesStaysInitializing) {
    ASSERT_TRUE(testsupport::QtTestApplication::Ensure());
    const fs::path log = fs::temp_directory_path() / ("qt-silent-" + std::to_string(::getpid()) + ".nmea");
    // The V marks the sentence as having no valid fix, and its position fields are empty.
    std::ofstream(log) << testsupport::NmeaSentence("GPRMC,120000.00,V,,,,,,,241226,,,N");
    QtLocationService service("nmea:nmea.source=" + log.string());
    service.Start(10, 10);
    // Runs for the full second, since the awaited status does not come.
    EXPECT_FALSE(WaitFor(service, LocationServiceStatus::Running));
    EXPECT_EQ(service.Status(), LocationServiceStatus::Initializing);
    fs::remove(log);
}

TEST(QtLocationServiceTest, OnlyANamedSourceIsTaken) {
    ASSERT_TRUE(testsupport::QtTestApplication::Ensure());
    for (const char* source : {"", "nosuchsource", ":nmea.source=x"}) {
        // Caught by hand because the message is checked as well as the type.
        try {
            QtLocationService service(source);
            ADD_FAILURE() << "took \"" << source << "\"";
        } catch (const platform::ArgumentException& e) {
            EXPECT_NE(std::string(e.what()).find("Qt offers: "), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(QtLocationService("nmea:source"), platform::ArgumentException);
}

}  // namespace
