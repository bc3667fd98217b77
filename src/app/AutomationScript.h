#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/math/Vector2.h"
#include "platform/engine/KeyCode.h"
#include "platform/services/DevicePose.h"

namespace QUVO_Base {

// A script of steps for the frame loop, read from a JSON array. Points are window pixels from the top left,
// as in a screenshot.
class AutomationScript {
  public:
    enum class Kind {
        Frames,
        Wait,
        Click,
        Tap,
        Drag,
        Wheel,
        Key,
        Screenshot,
        Dump,
        Quit,
        WaitFor,
        Pose,
        Location,
        Gps,
        Pause,
        Language,
        CacheDownload,
        Camera,
        FloodLayer
    };
    // What a waitFor step can wait for.
    static constexpr const char* kWaitForTiles = "tiles";
    static constexpr const char* kWaitForCameraStarted = "cameraStarted";
    static constexpr const char* kWaitForCameraFrame = "cameraFrame";
    // The camera step's value that refuses the camera; the others name a camera source.
    static constexpr const char* kCameraDenied = "denied";
    static constexpr double kDefaultWaitForSeconds = 10;
    // A cache download may take each of up to 195 tiles to its 3 s time-out.
    static constexpr double kDefaultCacheDownloadSeconds = 600;
    static constexpr double kDefaultFloodLayerSeconds = 60;
    struct Step {
        Kind kind = Kind::Frames;
        int number = 0;  // its place in the script, from 1
        int frames = 0;
        double seconds = 0;
        // click: the object's path; screenshot and dump: the file; waitFor: what to wait for; gps: the state;
        // language: its name; camera: the source or "denied"
        std::string path;
        platform::Vector2 from;  // location: longitude, latitude
        platform::Vector2 to;
        float wheelSteps = 0;
        platform::KeyCode key = platform::KeyCode::None;
        std::string keyName;
        platform::DevicePose pose;
        // pose: the magnetic disturbance it sets at its start, in degrees; none leaves it as it is
        std::optional<float> magDisturbance;
        bool pause = false;
        int kilometers = 0;  // cacheDownload: the area size
        int layerId = -1;    // floodLayer: the layer to download and show
    };

    std::vector<Step> steps;

    // Throws platform::FormatException naming the step that is wrong.
    static AutomationScript Parse(const std::string& json);
    static AutomationScript Load(const std::string& path);
    static const char* KindName(Kind kind);
    // "Escape", "Return", "A", "Alpha1", "F5"...; KeyCode::None for unknown names.
    static platform::KeyCode KeyFromName(const std::string& name);
};

}  // namespace QUVO_Base
