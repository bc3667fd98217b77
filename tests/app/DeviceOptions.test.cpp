/*
 * Checks the device part of the command line: simulated position, permissions, sensor errors,
 * replay and recording, and the camera. AppOptions::Parse fills the device options and throws when
 * a value or a combination cannot be used. DesktopCamera::Source::Choose then picks a camera from
 * those options and from whether the run has to be repeatable.
 */
#include "app/DeviceOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/DesktopCamera.h"
#include "platform/core/Exceptions.h"

using platform::DevicePermission;
using QUVO_Base::AppOptions;

TEST(DeviceOptionsTest, ReadsTheDevicesOptions) {
    // The device member is copied out of the temporary that Parse returns, so options stays valid
    // after this statement.
    const auto options =
        AppOptions::Parse({"--gps-location", "139.8,35.7", "--gps-init", "2.5", "--deny", "location,camera",
                           "--device-replay", "in.jsonl", "--device-record", "out.jsonl", "--declination", "-7.5",
                           "--gyro-yaw", "37,0.5", "--compass-noise", "0.3", "--noise-seed", "42",
                           "--mag-disturbance", "-30"})
            .device;
    EXPECT_EQ(options.gpsLocation, platform::Vector2(139.8f, 35.7f));
    EXPECT_EQ(options.gpsInitSeconds, 2.5);
    // A set is compared, so the order in which --deny lists the permissions does not matter.
    EXPECT_EQ(options.denied, (std::set<DevicePermission>{DevicePermission::Location, DevicePermission::Camera}));
    EXPECT_EQ(options.replayFile, "in.jsonl");
    EXPECT_EQ(options.recordFile, "out.jsonl");
    EXPECT_EQ(options.declination, -7.5f);
    // One argument fills two fields: "37,0.5" is the offset 37, then the drift 0.5.
    EXPECT_EQ(options.gyroYawOffset, 37.0f);
    EXPECT_EQ(options.gyroYawDrift, 0.5f);
    EXPECT_EQ(options.compassNoise, 0.3f);
    EXPECT_EQ(options.noiseSeed, 42u);
    EXPECT_EQ(options.magDisturbance, -30.0f);
    EXPECT_EQ(AppOptions::Parse({"--deny", "camera"}).device.denied,
              std::set<DevicePermission>{DevicePermission::Camera});
    EXPECT_TRUE(AppOptions::Parse({}).device.denied.empty());
    // The text is kept whole, including its own colons and equals sign.
    EXPECT_EQ(AppOptions::Parse({"--gps-qt", "nmea:nmea.source=serial:/dev/ttyUSB0"}).device.gpsQt,
              "nmea:nmea.source=serial:/dev/ttyUSB0");
}

TEST(DeviceOptionsTest, TheCameraComesFromTheOptionsElseFromTheKindOfRun) {
    using Source = QUVO_Base::DesktopCamera::Source;
    using Kind = Source::Kind;
    struct Case {
        std::vector<std::string> args;
        bool repeatable;
        Kind kind;
        std::string value;
    };
    // Only the first two rows depend on repeatable: with no camera option, a repeatable run gets
    // the synthetic picture and any other the system's camera. A given option wins in both cases.
    // "system" leaves the value empty, while a name that is not a keyword, such as "USB Camera",
    // is kept as the device to look for.
    const Case cases[] = {
        {{}, true, Kind::Synthetic, ""},
        {{}, false, Kind::System, ""},
        {{"--camera", "synthetic"}, false, Kind::Synthetic, ""},
        {{"--camera", "USB Camera"}, true, Kind::System, "USB Camera"},
        {{"--camera", "system"}, true, Kind::System, ""},
        {{"--camera", "none"}, true, Kind::None, ""},
        {{"--camera-file", "walk.webm"}, true, Kind::File, "walk.webm"},
    };
    for (const Case& c : cases) {
        const Source source = Source::Choose(AppOptions::Parse(c.args).device, c.repeatable);
        EXPECT_EQ(source.kind, c.kind) << source.Name();
        EXPECT_EQ(source.value, c.value) << source.Name();
    }
}

TEST(DeviceOptionsTest, RefusesWhatItCannotUse) {
    // Besides bad values, the rows hold options that conflict, such as two sources of position, or
    // a recording that would write to the file being replayed. "location," is refused because a
    // trailing comma leaves an empty name.
    const std::vector<std::pair<std::vector<std::string>, const char*>> cases = {
        {{"--gps-location", "139.8"}, "--gps-location needs LON,LAT"},
        {{"--gps-location", "139.8,95"}, "--gps-location needs LON,LAT"},
        {{"--deny", "microphone"}, "--deny needs location, camera"},
        {{"--deny", "location,"}, "--deny needs location, camera"},
        {{"--gps-init", "-1"}, "--gps-init needs seconds"},
        {{"--gyro-yaw", "10,x"}, "--gyro-yaw needs OFFSET[,DRIFT]"},
        {{"--declination", "east"}, "--declination needs degrees"},
        {{"--mag-disturbance", "90"}, "--mag-disturbance needs degrees from -85 to 85"},
        {{"--gps-location", "1,2", "--gps-nmea", "log.nmea"}, "exclude each other"},
        {{"--device-replay", "a.jsonl", "--device-record", "a.jsonl"}, "--device-record cannot write the file"},
        {{"--gps-qt", "geoclue2", "--gps-route", "r.txt"}, "exclude each other"},
        {{"--gps-qt", "geoclue2", "--device-replay", "a.jsonl"}, "--device-replay drives the simulated receiver"},
        {{"--camera", "synthetic", "--camera-file", "walk.webm"}, "--camera and --camera-file exclude each other"},
        {{"--camera", ""}, "--camera needs a name"},
    };
    for (const auto& [args, message] : cases) {
        try {
            AppOptions::Parse(args);
            // Reads args[1], so every row needs at least two arguments; a lone option would index
            // past the end.
            ADD_FAILURE() << "accepted " << args[0] << " " << args[1];
        } catch (const platform::ArgumentException& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}
