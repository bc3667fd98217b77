/*
 * Converts between the text of a device recording and its entries. Load reads a file and hands its
 * text to Parse, which takes it line by line: each non-blank line becomes JSON, ReadEntry checks
 * it and fills the one payload its key calls for, and the entry is appended if its time is in
 * order. Line goes the other way, from an entry to text. Both directions share one key table, so a
 * key is spelled in a single place.
 */
#include "platform/services/DeviceRecording.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Exceptions.h"
#include "platform/core/TextFields.h"
#include "platform/services/SimulatedLocationService.h"

namespace platform {

namespace {

using nlohmann::json;
using Kind = DeviceRecording::Entry::Kind;

// Indexed by Kind, so the order must match the enumerators: ReadEntry casts the index found here
// to a Kind, and Line casts the Kind back to an index.
constexpr std::array<const char*, 6> kKeys = {"pose", "attitude", "gravity", "mag", "fix", "status"};

// Thrown by the helpers below, which know what is wrong but not where; Parse catches it and adds
// the recording's name and line number.
struct BadLine {
    std::string why;
};

// The type test comes first because get<double> on a non-number throws the JSON library's own
// exception, which Parse does not catch.
double Finite(const json& value, const std::string& what) {
    if (!value.is_number() || !std::isfinite(value.get<double>())) throw BadLine{what + " is not a finite number"};
    return value.get<double>();
}

// The count must be at most 4, the size of the result. With a count of 3 the last slot stays 0 and
// callers leave it unread.
std::array<float, 4> Numbers(const json& value, std::size_t count, const char* key) {
    if (!value.is_array() || value.size() != count) {
        throw BadLine{std::string("\"") + key + "\" is an array of " + std::to_string(count) + " numbers"};
    }
    std::array<float, 4> numbers{};
    for (std::size_t i = 0; i < count; ++i)
        numbers[i] = static_cast<float>(Finite(value[i], std::string("\"") + key + "\""));
    return numbers;
}

// An optional field that is absent reads as 0, but one that is present must still be a finite
// number: {"heading": 90} gives pitch 0 and roll 0, while "pitch": null is rejected.
double Field(const json& object, const char* name, bool required) {
    if (!object.contains(name)) {
        if (required) throw BadLine{std::string("\"") + name + "\" is missing"};
        return 0.0;
    }
    return Finite(object[name], std::string("\"") + name + "\"");
}

DeviceRecording::Entry ReadEntry(const json& line) {
    if (!line.is_object()) throw BadLine{"a line is a JSON object"};
    DeviceRecording::Entry entry;
    // A missing "t" becomes a JSON null here, which Finite rejects like any other non-number.
    entry.t = Finite(line.value("t", json()), "\"t\"");
    if (entry.t < 0) throw BadLine{"\"t\" is a time in seconds from 0"};
    int found = 0;
    for (std::size_t k = 0; k < kKeys.size(); ++k) {
        if (line.contains(kKeys[k])) {
            entry.kind = static_cast<Kind>(k);
            ++found;
        }
    }
    // "t" is known to be present by now, so a size of 2 leaves room for just the one known key. A
    // pose plus a mag fails on found being 2; a pose plus an unknown key fails on the size being
    // 3.
    if (found != 1 || line.size() != 2) {
        throw BadLine{"a line has \"t\" and one of pose, attitude, gravity, mag, fix, status"};
    }
    const json& value = line[kKeys[static_cast<std::size_t>(entry.kind)]];
    switch (entry.kind) {
        case Kind::Pose:
            if (!value.is_object()) throw BadLine{"\"pose\" is an object"};
            entry.pose = {static_cast<float>(Field(value, "heading", false)),
                          static_cast<float>(Field(value, "pitch", false)),
                          static_cast<float>(Field(value, "roll", false))};
            break;
        case Kind::Attitude: {
            const auto q = Numbers(value, 4, "attitude");
            entry.attitude = Quaternion(q[0], q[1], q[2], q[3]);
            break;
        }
        case Kind::Gravity:
        case Kind::Mag: {
            const auto v = Numbers(value, 3, kKeys[static_cast<std::size_t>(entry.kind)]);
            entry.vector = Vector3(v[0], v[1], v[2]);
            break;
        }
        case Kind::Fix:
            if (!value.is_object()) throw BadLine{"\"fix\" is an object"};
            entry.fix.latitude = static_cast<float>(Field(value, "latitude", true));
            entry.fix.longitude = static_cast<float>(Field(value, "longitude", true));
            entry.fix.altitude = static_cast<float>(Field(value, "altitude", false));
            entry.fix.horizontalAccuracy = static_cast<float>(Field(value, "horizontalAccuracy", false));
            entry.fix.verticalAccuracy = static_cast<float>(Field(value, "verticalAccuracy", false));
            entry.fix.timestamp = Field(value, "timestamp", false);
            break;
        case Kind::Status:
            if (!value.is_string() || !SimulatedLocationService::IsForcible(value.get<std::string>())) {
                throw BadLine{"\"status\" is running, initializing, failed, denied or stopped"};
            }
            entry.status = value.get<std::string>();
            break;
    }
    return entry;
}

}  // namespace

DeviceRecording DeviceRecording::Load(const std::string& path) {
    return Parse(ReadTextFile(path, "device recording"), path);
}

DeviceRecording DeviceRecording::Parse(std::string_view text, const std::string& name) {
    DeviceRecording recording;
    ForEachLine(text, [&](int number, std::string_view line) {
        if (TrimText(line).empty()) return;
        try {
            // With exceptions turned off, a syntax error comes back as a discarded value and can
            // be reported through BadLine like the other faults.
            const json parsed = json::parse(line, nullptr, false);
            if (parsed.is_discarded()) throw BadLine{"not JSON"};
            Entry entry = ReadEntry(parsed);
            // Equal times are allowed, since several entries can belong to one moment: 1.0, 1.0
            // passes, a following 0.9 does not. Comparing with the last entry is enough to keep
            // the whole list sorted.
            if (!recording.entries.empty() && entry.t < recording.entries.back().t) {
                throw BadLine{"its time is before the line above"};
            }
            recording.entries.push_back(std::move(entry));
        } catch (const BadLine& bad) {
            throw FormatException(name + " line " + std::to_string(number) + ": " + bad.why);
        }
    });
    return recording;
}

// The library sorts object keys, so "t" is written after the payload; ReadEntry looks keys up by
// name and does not depend on their order.
std::string DeviceRecording::Line(const Entry& entry) {
    json line = {{"t", entry.t}};
    const char* key = kKeys[static_cast<std::size_t>(entry.kind)];
    switch (entry.kind) {
        case Kind::Pose:
            line[key] = {{"heading", entry.pose.heading}, {"pitch", entry.pose.pitch}, {"roll", entry.pose.roll}};
            break;
        case Kind::Attitude:
            line[key] = {entry.attitude.x, entry.attitude.y, entry.attitude.z, entry.attitude.w};
            break;
        case Kind::Gravity:
        case Kind::Mag:
            line[key] = {entry.vector.x, entry.vector.y, entry.vector.z};
            break;
        case Kind::Fix:
            line[key] = {{"latitude", entry.fix.latitude},
                         {"longitude", entry.fix.longitude},
                         {"altitude", entry.fix.altitude},
                         {"horizontalAccuracy", entry.fix.horizontalAccuracy},
                         {"verticalAccuracy", entry.fix.verticalAccuracy},
                         {"timestamp", entry.fix.timestamp}};
            break;
        case Kind::Status:
            line[key] = entry.status;
            break;
    }
    return line.dump();
}

bool DeviceRecording::DrivesLocation() const {
    return std::any_of(entries.begin(), entries.end(),
                       [](const Entry& e) { return e.kind == Kind::Fix || e.kind == Kind::Status; });
}

}  // namespace platform
