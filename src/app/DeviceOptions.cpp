/*
 * Turns the device's command-line options into fields, without opening the files they name.
 * IsOption tells the caller whether an argument belongs here, Parse stores one argument's value,
 * and Check looks at conflicts between options. Check has to come after the last Parse, because
 * the options may arrive in any order and a conflict shows only once they are all stored. Errors
 * are thrown as ArgumentException with text meant for the user.
 */
#include "app/DeviceOptions.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"
#include "platform/services/SimulatedDevice.h"
#include "shell/DeploymentSettings.h"

namespace QUVO_Base {

namespace {

// A new option needs its name here, a branch in Parse and a line in Usage. The array size must
// match the number of names: a spare entry would be a null pointer, which IsOption would compare
// with a string.
constexpr std::array<const char*, 15> kOptions = {
    "--gps-location",  "--gps-route",     "--gps-nmea",      "--gps-qt",      "--gps-init",
    "--deny",          "--device-replay", "--device-record", "--declination", "--gyro-yaw",
    "--compass-noise", "--noise-seed",    "--camera",        "--camera-file", "--mag-disturbance"};

// Both bounds are inclusive. Text that is no number and a number out of range give the same
// message, in which what describes the accepted values.
double Number(const std::string& text, const std::string& option, const char* what, double min, double max) {
    const auto value = platform::NumberText::Parse<double>(text);
    if (!value || *value < min || *value > max) {
        throw platform::ArgumentException(option + " needs " + what + ", not \"" + text + "\"");
    }
    return *value;
}


std::set<platform::DevicePermission> Permissions(const std::string& text) {
    std::set<platform::DevicePermission> permissions;
    // The condition is <= so that an empty part is also looked at and refused: "location," has
    // size 9, the second round starts at 9, finds an empty name and throws. For "location,camera"
    // the rounds start at 0 and 9, and begin then becomes 16, past the size of 15. A name given
    // twice is stored once.
    for (std::size_t begin = 0; begin <= text.size();) {
        const std::size_t end = std::min(text.find(',', begin), text.size());
        const std::string name = text.substr(begin, end - begin);
        if (name == "location") {
            permissions.insert(platform::DevicePermission::Location);
        } else if (name == "camera") {
            permissions.insert(platform::DevicePermission::Camera);
        } else {
            throw platform::ArgumentException("--deny needs location, camera or location,camera, not \"" + text + "\"");
        }
        begin = end + 1;
    }
    return permissions;
}

}  // namespace

bool DeviceOptions::IsOption(const std::string& arg) {
    // Only the whole name matches, so the value has to be a separate argument.
    return std::find(kOptions.begin(), kOptions.end(), arg) != kOptions.end();
}

// Giving an option again replaces its earlier value. An argument that is not one of these names
// changes nothing, so callers should ask IsOption first.
void DeviceOptions::Parse(const std::string& arg, const std::string& value) {
    if (arg == "--gps-location") {
        gpsLocation = DeploymentSettings::ParseLocation(value, arg);
    } else if (arg == "--gps-route") {
        gpsRoute = value;
    } else if (arg == "--gps-nmea") {
        gpsNmea = value;
    } else if (arg == "--gps-qt") {
        gpsQt = value;
    } else if (arg == "--gps-init") {
        gpsInitSeconds = Number(value, arg, "seconds from 0 to 3600", 0, 3600);
    } else if (arg == "--deny") {
        denied = Permissions(value);
    } else if (arg == "--device-replay") {
        replayFile = value;
    } else if (arg == "--device-record") {
        recordFile = value;
    } else if (arg == "--declination") {
        declination = static_cast<float>(Number(value, arg, "degrees from -180 to 180", -180, 180));
    } else if (arg == "--gyro-yaw") {
        const auto comma = value.find(',');
        // Without a comma, substr takes the whole text as the offset and the drift keeps its
        // previous state. For "5,0.1" the comma is at 1, so the offset is 5 and the drift 0.1.
        gyroYawOffset = static_cast<float>(Number(value.substr(0, comma), arg, "OFFSET[,DRIFT] in degrees", -360, 360));
        if (comma != std::string::npos) {
            gyroYawDrift =
                static_cast<float>(Number(value.substr(comma + 1), arg, "OFFSET[,DRIFT] in degrees", -90, 90));
        }
    } else if (arg == "--compass-noise") {
        compassNoise = static_cast<float>(Number(value, arg, "microtesla from 0 to 100", 0, 100));
    } else if (arg == "--mag-disturbance") {
        // The message spells out its limits while the test uses kMaxMagDisturbance, so a change of
        // that constant needs a change of the text.
        magDisturbance = static_cast<float>(Number(value, arg, "degrees from -85 to 85",
                                                   -platform::SimulatedDevice::kMaxMagDisturbance,
                                                   platform::SimulatedDevice::kMaxMagDisturbance));
    } else if (arg == "--camera" || arg == "--camera-file") {
        // An empty value is refused because Check and other readers take an empty string to mean
        // that the option was not given.
        if (value.empty()) throw platform::ArgumentException(arg + " needs a " + (arg == "--camera" ? "name" : "file"));
        (arg == "--camera" ? camera : cameraFile) = value;
    } else if (arg == "--noise-seed") {
        // The upper bound is the largest 32-bit unsigned value, which a double holds exactly.
        noiseSeed = static_cast<unsigned>(Number(value, arg, "a whole number from 0", 0, 4294967295.0));
    }
}

void DeviceOptions::Check() const {
    // Counts the positioning sources that were given; none is fine, and more than one is refused.
    if ((gpsLocation ? 1 : 0) + (gpsRoute.empty() ? 0 : 1) + (gpsNmea.empty() ? 0 : 1) + (gpsQt.empty() ? 0 : 1) > 1) {
        throw platform::ArgumentException("--gps-location, --gps-route, --gps-nmea and --gps-qt exclude each other");
    }
    // A replay and a refusal both act on the simulated receiver, which a real one replaces, so
    // these pairs would have no effect on positioning.
    if (!gpsQt.empty() && !replayFile.empty()) {
        throw platform::ArgumentException("--device-replay drives the simulated receiver, not --gps-qt");
    }
    if (!gpsQt.empty() && denied.count(platform::DevicePermission::Location) != 0) {
        throw platform::ArgumentException("--deny location refuses the simulated receiver, not --gps-qt");
    }
    if (!camera.empty() && !cameraFile.empty()) {
        throw platform::ArgumentException("--camera and --camera-file exclude each other");
    }
    if (!replayFile.empty() && !recordFile.empty() && replayFile == recordFile) {
        throw platform::ArgumentException("--device-record cannot write the file --device-replay reads");
    }
}

const char* DeviceOptions::Usage() {
    // The adjacent literals join into one constant string, which the caller must not free. The
    // defaults quoted in it are plain text and have to be kept in step with the code by hand.
    return "  The desktop's device (see README.md):\n"
           "  --gps-location LON,LAT  the receiver's place (default: the deployment's start location)\n"
           "  --gps-route FILE   the receiver follows timed points, one \"SECONDS,LON,LAT[,ALT]\" a line\n"
           "  --gps-nmea FILE    the receiver plays an NMEA log (RMC, GGA) on the run's clock\n"
           "  --gps-qt SOURCE[:KEY=VALUE,...]  a real receiver through QtPositioning, such as\n"
           "                     nmea:nmea.source=serial:/dev/ttyUSB0 or geoclue2\n"
           "  --gps-init S       seconds a started receiver stays initializing (default 1)\n"
           "  --deny LIST        refuse location, camera or location,camera\n"
           "  --device-replay FILE  drive the device from a recording (JSON lines)\n"
           "  --device-record FILE  record what the device delivers, for --device-replay\n"
           "  --declination DEG  magnetic north this far east of true north (default 0)\n"
           "  --gyro-yaw OFFSET[,DRIFT]  the gyroscope's yaw error in degrees, and its drift per second\n"
           "  --compass-noise UT, --noise-seed N  noise on each compass sample (default none)\n"
           "  --mag-disturbance DEG  a magnetic disturbance turning the compass's field this far (default none)\n"
           "  --camera NAME      the camera view's picture: the system camera of this name, system (its first\n"
           "                     one), synthetic (a moving test picture) or none\n"
           "  --camera-file FILE  a video file played in a loop as the camera\n";
}

}  // namespace QUVO_Base
