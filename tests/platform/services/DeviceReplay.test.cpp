/*
 * Checks recordings of a simulated device: how their JSON lines are parsed, when a replay applies
 * them, and whether a replayed run equals the run it came from. A recorder captures a device and a
 * location service into a file; a replay loads that file and feeds the entries to another pair as
 * Advance is given the time. The simulated parts read the time through a callback, so a test
 * decides exactly when things happen.
 */
#include "platform/services/DeviceReplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/services/DeviceRecorder.h"
#include "platform/services/DeviceRecording.h"

namespace {

namespace fs = std::filesystem;
using platform::DevicePose;
using platform::DeviceRecording;
using platform::LocationServiceStatus;
using platform::LocationTrack;
using platform::SimulatedDevice;
using platform::SimulatedLocationService;

TEST(DeviceRecordingTest, AMalformedLineStopsTheLoadWithItsNumber) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"{\"t\": 0, \"pose\": {\"heading\": 10}}\n{\"t\": 1, \"pose\": \n", "rec line 2: not JSON"},
        {"\n{\"t\": 0, \"attitude\": [0, 0, 1]}\n", "rec line 2: \"attitude\" is an array of 4 numbers"},
        {"{\"pose\": {}}\n", "rec line 1: \"t\" is not a finite number"},
        {"{\"t\": 2, \"mag\": [1, 2, 3]}\n{\"t\": 1, \"mag\": [1, 2, 3]}\n", "rec line 2: its time is before"},
        {"{\"t\": 0, \"mag\": [1, 2, 3], \"gravity\": [0, -1, 0]}\n", "rec line 1: a line has \"t\" and one of"},
        {"{\"t\": 0, \"status\": \"lost\"}\n", "rec line 1: \"status\" is running"},
        {"{\"t\": 0, \"fix\": {\"latitude\": 35}}\n", "rec line 1: \"longitude\" is missing"},
        {"[1, 2]\n", "rec line 1: a line is a JSON object"},
    };
    for (const auto& c : cases) {
        try {
            DeviceRecording::Parse(c.text, "rec");
            ADD_FAILURE() << c.text;
        } catch (const platform::FormatException& e) {
            // Searching backwards from position 0 can match only at the start, so this tests for a
            // prefix and lets the message go on after it.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

TEST(DeviceRecordingTest, ReplayAppliesEachEntryWhenItsTimeComes) {
    // Both simulated services hold this variable by reference; changing it moves their clock.
    double now = 0;
    SimulatedDevice device([&] { return now; });
    SimulatedLocationService location([&] { return now; }, LocationTrack::At(1, 2));
    device.gyroscope().SetEnabled(true);
    platform::DeviceReplay replay(DeviceRecording::Parse(R"({"t": 0.5, "pose": {"heading": 30, "pitch": 5, "roll": -2}}
{"t": 1, "status": "running"}
{"t": 1, "fix": {"latitude": 35.5, "longitude": 139.5, "timestamp": 77}}
{"t": 2, "gravity": [0, -1, 0.5]}
)",
                                                         "rec"),
                                  device, location);
    replay.Advance(0.4);
    EXPECT_EQ(device.Pose(), DevicePose{});
    // An entry is due as soon as the time equals its own, so 0.5 is enough for the pose at 0.5.
    replay.Advance(0.5);
    EXPECT_EQ(device.Pose(), (DevicePose{30, 5, -2}));
    location.Start(10, 10);
    now = 1.9;
    // One step from 0.5 to 1.9 passes two entries, both at time 1, and must apply the status as
    // well as the fix. The gravity entry at 2 is still waiting, so the replay is not finished.
    replay.Advance(now);
    EXPECT_EQ(location.Status(), LocationServiceStatus::Running);
    // The timestamp 77 is the recording's own, which shows that the fix replaced the position of
    // the fixed track.
    EXPECT_EQ(location.LastData().timestamp, 77);
    EXPECT_FALSE(replay.Finished());
    replay.Advance(2);
    EXPECT_EQ(device.gyroscope().Gravity(), platform::Vector3(0, -1, 0.5f));
    EXPECT_TRUE(replay.Finished());
}

TEST(DeviceRecordingTest, ARecordedRunReplaysExactly) {
    const fs::path file = fs::temp_directory_path() / ("device-" + std::to_string(::getpid()) + ".jsonl");
    struct Frame {
        platform::Quaternion attitude;
        platform::Vector3 gravity, raw;
        double compassTimestamp;
        LocationServiceStatus status;
        bool enabled;
        platform::DevicePose pose;
        // Compares the fields exactly, with no tolerance for floating-point values, so the
        // recording has to keep them without loss.
        bool operator==(const Frame&) const = default;
    };
    // The same run twice: once steered and recorded, once replayed from the recording alone.
    const auto run = [&](bool record) {
        double now = 0;
        SimulatedDevice::Settings settings;
        settings.gyroYawOffset = 30;
        settings.gyroYawDrift = 0.7f;
        // The noise is already part of the recorded samples. The replay adds none of its own, or
        // the compass vectors would differ.
        settings.compassNoise = record ? 0.4f : 0.0f;
        SimulatedDevice device([&] { return now; }, settings);
        SimulatedLocationService location([&] { return now; }, LocationTrack::At(139.8f, 35.7f));
        std::optional<platform::DeviceRecorder> recorder;
        std::optional<platform::DeviceReplay> replay;
        if (record)
            recorder.emplace(file.string(), device, location);
        else
            replay.emplace(DeviceRecording::Load(file.string()), device, location);
        std::vector<Frame> frames;
        for (int frame = 0; frame < 150; ++frame) {
            now = frame / 30.0;
            if (replay) replay->Advance(now);
            // The sensors and the location service are started in both runs at the same frames.
            // Steering the device and denying the location happen only in the recorded run, so the
            // replay must get them from the file.
            if (frame == 3) device.gyroscope().SetEnabled(true), device.compass().SetEnabled(true);
            if (frame == 10) location.Start(10, 10);
            if (record && frame == 20) device.SetTarget({120, 15, 4}, 1.5);
            if (record && frame == 100) location.Force("denied");
            // Sampled after the replay has advanced and before the recorder captures the frame, so
            // both runs are compared at the same point of a frame.
            frames.push_back({device.gyroscope().Attitude(), device.gyroscope().Gravity(), device.compass().RawVector(),
                              device.compass().Timestamp(), location.Status(), location.IsEnabledByUser(),
                              device.Pose()});
            if (recorder) {
                if (frame % 30 == 0) recorder->RecordFix(now, location.LastData());
                recorder->Capture(now);
            }
        }
        return frames;
    };
    // The recording run has to come first because it writes the file that the second run loads.
    // Its recorder is destroyed when the lambda returns, before the file is read.
    const auto recorded = run(true);
    const auto replayed = run(false);
    fs::remove(file);
    ASSERT_EQ(recorded.size(), replayed.size());
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        ASSERT_TRUE(recorded[i] == replayed[i]) << "frame " << i;
    }
    // The replaying run never forces the denial itself, so this value can come only from the
    // recording.
    EXPECT_FALSE(replayed.back().enabled);
    // Frame 10 lies before the new target set at frame 20 and frame 50 after it. Two runs of a
    // device that never moved would match too easily.
    EXPECT_NE(recorded[50].raw, recorded[10].raw) << "the run did turn the device";
}

}  // namespace
