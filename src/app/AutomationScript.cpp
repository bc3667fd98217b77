/*
 * Turns the text of an automation script into a checked list of steps. Load reads the file and
 * passes its text to Parse, which finds the one step name in each entry, takes the kind from that
 * name's place in kNames and lets ReadStep check and copy the values the kind needs. A bad value
 * ends the whole parse with a FormatException carrying the step's number, so a caller gets a
 * complete script or none.
 */
#include "app/AutomationScript.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/DesktopCamera.h"
#include "localisation/LocalizeService.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TextFields.h"
#include "platform/services/SimulatedDevice.h"
#include "platform/services/SimulatedLocationService.h"
#include "platform/services/SystemLanguage.h"

namespace QUVO_Base {

namespace {

using nlohmann::json;
using platform::FormatException;
using platform::KeyCode;

// Indexed by Kind: the name at place k belongs to the enumerator with value k, so "wait" at 1 is
// Kind::Wait. Parse and KindName cast between the two without a check, so a new kind needs its
// name at the same place here. The array size has to grow with the list; a larger one would leave
// null names at the end.
constexpr std::array<const char*, 19> kNames = {
    "frames",  "wait", "click",    "tap", "drag",  "wheel",    "key",           "screenshot", "dump",      "quit",
    "waitFor", "pose", "location", "gps", "pause", "language", "cacheDownload", "camera",     "floodLayer"};

// Being noreturn, it lets the checks below use a value straight after testing it, with no else
// branch.
[[noreturn]] void Fail(int number, const std::string& why) {
    throw FormatException("script step " + std::to_string(number) + ": " + why);
}

// The step's real-time limit: its "seconds", more than 0 and up to max, or the fallback.
double LimitSeconds(const json& entry, int number, const char* step, double fallback, int max) {
    // The fallback is used only when the key is absent, and it passes the same check as a given
    // value, so it must itself lie within max. An explicit null is not a number and fails.
    const json seconds = entry.value("seconds", json(fallback));
    if (!seconds.is_number() || seconds.get<double>() <= 0 || seconds.get<double>() > max) {
        Fail(number, std::string("\"seconds\" of a ") + step + " is more than 0, up to " + std::to_string(max));
    }
    return seconds.get<double>();
}

platform::Vector2 Point(const json& value, int number) {
    // The order of the tests matters: the size is known to be 2 before the elements are indexed.
    // No range is checked here, so a caller that needs one, such as the location step, tests it
    // afterwards.
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        Fail(number, "a point is [x, y]");
    }
    return platform::Vector2(value[0].get<float>(), value[1].get<float>());
}

// {"heading": h, "pitch": p, "roll": r}, degrees; a missing angle is 0.
platform::DevicePose Pose(const json& value, int number) {
    if (!value.is_object()) Fail(number, "\"pose\" is {\"heading\": h, \"pitch\": p, \"roll\": r}");
    float angles[3] = {0, 0, 0};
    const char* names[3] = {"heading", "pitch", "roll"};
    for (int i = 0; i < 3; ++i) {
        // The value is const, and indexing a const JSON object with a missing key is undefined, so
        // this test has to come before the lookup.
        if (!value.contains(names[i])) continue;
        const json& angle = value[names[i]];
        if (!angle.is_number() || std::abs(angle.get<double>()) > 3600) {
            Fail(number, std::string("the pose's \"") + names[i] + "\" is degrees (-3600 to 3600)");
        }
        angles[i] = angle.get<float>();
    }
    // Each known name that is present adds 1, so an extra or misspelt key makes the object larger
    // than the sum: {"heading": 90, "tilt": 5} has size 2 but a sum of 1. An empty object passes
    // with 0 on both sides and gives a pose of all zeros.
    if (value.size() !=
        static_cast<std::size_t>(value.contains("heading") + value.contains("pitch") + value.contains("roll"))) {
        Fail(number, "a pose has only heading, pitch and roll");
    }
    return {angles[0], angles[1], angles[2]};
}

// Needs step.number and step.kind set beforehand, and name must be a key of entry. It fills only
// the fields its kind uses; the others keep their defaults.
void ReadStep(const std::string& name, const json& entry, AutomationScript::Step& step) {
    const json& value = entry.at(name);
    const int number = step.number;
    switch (step.kind) {
        using Kind = AutomationScript::Kind;
        case Kind::Frames:
            // The range is tested on a long long, so a number too large for int is refused before
            // it is narrowed. A value written as 30.0 is a floating-point number in JSON terms and
            // is refused too.
            if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > 1000000) {
                Fail(number, "\"frames\" needs a whole number of frames (0 to 1000000)");
            }
            step.frames = value.get<int>();
            break;
        case Kind::Wait:
            if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > 36000) {
                Fail(number, "\"wait\" needs seconds (0 to 36000)");
            }
            step.seconds = value.get<double>();
            break;
        case Kind::Click:
        case Kind::Screenshot:
        case Kind::Dump:
            if (!value.is_string() || value.get<std::string>().empty()) {
                Fail(number, "\"" + name + "\" needs a text");
            }
            step.path = value.get<std::string>();
            break;
        case Kind::Tap:
            step.from = step.to = Point(value, number);
            break;
        case Kind::Drag: {
            if (!value.is_array() || value.size() != 2) Fail(number, "\"drag\" is [[x1, y1], [x2, y2]]");
            step.from = Point(value[0], number);
            step.to = Point(value[1], number);
            // Zero is allowed here, which LimitSeconds would refuse. Without the key a drag lasts
            // 0.2 s, which is 6 frames at the runner's 30 frames a second.
            const json seconds = entry.value("seconds", json(0.2));
            if (!seconds.is_number() || seconds.get<double>() < 0 || seconds.get<double>() > 600) {
                Fail(number, "\"seconds\" of a drag is 0 to 600");
            }
            step.seconds = seconds.get<double>();
            break;
        }
        case Kind::Wheel:
            // Only the third element is checked here; the first two go through Point, which
            // reports them with its own message. [400, 300, -2] gives the point (400, 300) and -2
            // steps.
            if (!value.is_array() || value.size() != 3 || !value[2].is_number()) {
                Fail(number, "\"wheel\" is [x, y, steps]");
            }
            step.from = step.to = Point(json::array({value[0], value[1]}), number);
            step.wheelSteps = value[2].get<float>();
            break;
        case Kind::Key:
            // KeyFromName answers KeyCode::None for a name it does not know, so None serves as the
            // failure mark. dump() can print a value of any JSON type, so the message also works
            // when the value is not a string.
            if (!value.is_string() || AutomationScript::KeyFromName(value.get<std::string>()) == KeyCode::None) {
                Fail(number, "unknown key " + value.dump());
            }
            step.keyName = value.get<std::string>();
            step.key = AutomationScript::KeyFromName(step.keyName);
            break;
        case Kind::Quit:
            // The JSON types must match as well, so false, 1 and "true" are all refused.
            if (value != json(true)) Fail(number, "\"quit\" is true");
            break;
        case Kind::Language: {
            const auto& supported = PelmoLib::Localize::LocalizeService::TargetLangs();
            // The string test comes first because reading another type as a string would throw the
            // JSON library's own exception, without the step number. The names must match exactly,
            // including case. The accepted set follows TargetLangs, while the message below lists
            // the names by hand.
            const bool known = value.is_string() && std::any_of(supported.begin(), supported.end(), [&](auto lang) {
                                   return platform::SystemLanguageName(lang) == value.get<std::string>();
                               });
            if (!known) {
                Fail(number, "\"language\" is English, Chinese, Korean or Japanese");
            }
            step.path = value.get<std::string>();
            break;
        }
        case Kind::WaitFor: {
            // Comparing JSON values instead of strings means a number or an object is simply
            // unequal and gets this message.
            if (value != json(AutomationScript::kWaitForTiles) && value != json(AutomationScript::kWaitForCameraStarted) &&
                value != json(AutomationScript::kWaitForCameraFrame)) {
                Fail(number, "\"waitFor\" is \"tiles\", \"cameraStarted\" or \"cameraFrame\"");
            }
            step.path = value.get<std::string>();
            step.seconds = LimitSeconds(entry, number, "waitFor", AutomationScript::kDefaultWaitForSeconds, 600);
            break;
        }
        case Kind::Pose: {
            step.pose = Pose(value, number);
            const json seconds = entry.value("seconds", json(0));
            if (!seconds.is_number() || seconds.get<double>() < 0 || seconds.get<double>() > 600) {
                Fail(number, "\"seconds\" of a pose is 0 to 600");
            }
            step.seconds = seconds.get<double>();
            // An absent key leaves the optional empty, which differs from giving 0: that stores a
            // disturbance of 0.
            if (entry.contains("magDisturbance")) {
                const json& disturbance = entry["magDisturbance"];
                // The limit comes from the simulated device, but the message below spells out its
                // range, so the two have to change together.
                const double limit = platform::SimulatedDevice::kMaxMagDisturbance;
                if (!disturbance.is_number() || std::abs(disturbance.get<double>()) > limit) {
                    Fail(number, "\"magDisturbance\" of a pose is degrees (-85 to 85)");
                }
                step.magDisturbance = disturbance.get<float>();
            }
            break;
        }
        case Kind::CacheDownload: {
            if (!value.is_number_integer() || value.get<long long>() < 2 || value.get<long long>() > 5) {
                Fail(number, "\"cacheDownload\" needs the area size in kilometres: 2, 3, 4 or 5");
            }
            step.kilometers = value.get<int>();
            step.seconds = LimitSeconds(entry, number, "cacheDownload", AutomationScript::kDefaultCacheDownloadSeconds, 3600);
            break;
        }
        case Kind::FloodLayer: {
            // The upper bound keeps the id within int for the read below: 2147483648 is refused,
            // and 0 is a valid id.
            if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > INT32_MAX) {
                Fail(number, "\"floodLayer\" needs a layer id, a whole number from 0");
            }
            step.layerId = value.get<int>();
            step.seconds = LimitSeconds(entry, number, "floodLayer", AutomationScript::kDefaultFloodLayerSeconds, 3600);
            break;
        }
        case Kind::Location:
            step.from = Point(value, number);
            // x is the longitude and y the latitude. A swapped pair is caught only when the
            // longitude exceeds 90: [35, 139] fails, while [35, 80] passes either way round.
            if (std::abs(step.from.x) > 180 || std::abs(step.from.y) > 90) {
                Fail(number, "\"location\" is [lon, lat] in degrees");
            }
            break;
        case Kind::Gps:
            if (!value.is_string() || !platform::SimulatedLocationService::IsForcible(value.get<std::string>())) {
                Fail(number, "\"gps\" is \"running\", \"initializing\", \"failed\", \"denied\" or \"stopped\"");
            }
            step.path = value.get<std::string>();
            break;
        case Kind::Pause:
            if (!value.is_boolean()) Fail(number, "\"pause\" is true or false");
            step.pause = value.get<bool>();
            break;
        case Kind::Camera:
            step.path = value.is_string() ? value.get<std::string>() : std::string();
            if (step.path != AutomationScript::kCameraDenied) {
                try {
                    // Called only for its check: the result is dropped and the step keeps the
                    // text. The catch turns the source's own exception into a message with the
                    // step number. "denied" is left out of this because it names no source.
                    DesktopCamera::Source::Parse(step.path);
                } catch (const platform::ArgumentException&) {
                    Fail(number, "\"camera\" is \"none\", \"denied\", \"synthetic\" or \"file:PATH\"");
                }
            }
            break;
    }
}

}  // namespace

const char* AutomationScript::KindName(Kind kind) { return kNames[static_cast<std::size_t>(kind)]; }

AutomationScript AutomationScript::Parse(const std::string& text) {
    // The false turns off the library's exceptions, so malformed JSON comes back as a discarded
    // value and is reported below as a FormatException.
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_array()) {
        throw FormatException("a script is a JSON array of steps");
    }
    AutomationScript script;
    for (const json& entry : document) {
        Step step;
        // An entry is either stored or ends the parse, so the count of stored steps plus 1 is the
        // entry's place in the array.
        step.number = static_cast<int>(script.steps.size()) + 1;
        if (!entry.is_object()) Fail(step.number, "a step is a JSON object");
        int found = 0;
        // The loop does not stop at the first match, so that {"click": "A", "wait": 1} is counted
        // as 2 and refused. The kind is that of the last match, which is right only because the
        // count must be 1. Keys that are not step names, such as "seconds", do not count.
        for (std::size_t k = 0; k < kNames.size(); ++k) {
            if (entry.contains(kNames[k])) {
                step.kind = static_cast<Kind>(k);
                ++found;
            }
        }
        if (found != 1)
            Fail(step.number,
                 "a step has exactly one of frames, wait, click, tap, drag, wheel, key, "
                 "screenshot, dump, quit, waitFor, pose, location, gps, pause, language, cacheDownload, camera, "
                 "floodLayer");
        ReadStep(kNames[static_cast<std::size_t>(step.kind)], entry, step);
        script.steps.push_back(std::move(step));
    }
    return script;
}

AutomationScript AutomationScript::Load(const std::string& path) {
    return Parse(platform::ReadTextFile(path, "script"));
}

KeyCode AutomationScript::KeyFromName(const std::string& name) {
    static const std::array<std::pair<const char*, KeyCode>, 16> named = {{
        {"Escape", KeyCode::Escape},
        {"Return", KeyCode::Return},
        {"Space", KeyCode::Space},
        {"Backspace", KeyCode::Backspace},
        {"Tab", KeyCode::Tab},
        {"Delete", KeyCode::Delete},
        {"LeftArrow", KeyCode::LeftArrow},
        {"RightArrow", KeyCode::RightArrow},
        {"UpArrow", KeyCode::UpArrow},
        {"DownArrow", KeyCode::DownArrow},
        {"PageUp", KeyCode::PageUp},
        {"PageDown", KeyCode::PageDown},
        {"Home", KeyCode::Home},
        {"End", KeyCode::End},
        {"Plus", KeyCode::Plus},
        {"Minus", KeyCode::Minus},
    }};
    for (const auto& [text, key] : named) {
        if (name == text) return key;
    }
    // Relies on the letters, the Alpha digits and the function keys each having consecutive
    // KeyCode values: "D" is A plus 3.
    const auto offset = [](KeyCode first, int index) { return static_cast<KeyCode>(static_cast<int>(first) + index); };
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return offset(KeyCode::A, name[0] - 'A');
    if (name.size() == 6 && name.starts_with("Alpha") && name[5] >= '0' && name[5] <= '9') {
        return offset(KeyCode::Alpha0, name[5] - '0');
    }
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        const int n = std::atoi(name.c_str() + 1);
        // atoi stops at the first character that is not a digit, so the number is turned back into
        // text and compared: "F5x" and "F05" both read as 5 but differ from "5" and are refused.
        // "F12" becomes F1 plus 11.
        if (n >= 1 && n <= 12 && std::to_string(n) == name.substr(1)) return offset(KeyCode::F1, n - 1);
    }
    return KeyCode::None;
}

}  // namespace QUVO_Base
