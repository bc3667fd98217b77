#pragma once

#include <string>
#include <vector>

#include "platform/core/math/Vector2.h"

namespace QUVO_Base {

// What one deployment of the app sets: where the map starts, which tile host and layer server it talks to, and
// which companion app it launches. Read from "settings.json" in the packaged assets, then overridden on the
// command line. The layer server's password is never in that file: it comes from the environment
// (HAZARDMAP_LAYER_PASSWORD) or the user's settings, and is never written to a log.
class DeploymentSettings {
  public:
    static constexpr const char* kFileName = "settings.json";
    static constexpr const char* kPasswordVariable = "HAZARDMAP_LAYER_PASSWORD";
    static constexpr const char* kPasswordSettingKey = "layerServerPassword";

    platform::Vector2 startLocation{139.84734f, 35.74321f};
    std::string tileServiceHost = "https://cyberjapandata.gsi.go.jp";
    std::string layerServerAddress;
    std::string layerServerUser;
    std::string layerServerPassword;
    std::string companionAppKey;
    std::string companionAppLink;
    std::string companionAppStoreIos;
    std::string companionAppStoreAndroid;

    // Reads the packaged file; a missing file keeps the defaults, a malformed one throws FormatException with the
    // file's name and the reason.
    static DeploymentSettings Load(const std::string& packagedAssetsPath);

    // Applies "--start-location LON,LAT", "--tile-host URL", "--layer-server URL", "--layer-user NAME",
    // "--companion-key KEY", "--companion-link URL" from the arguments it knows; returns the arguments it left. A
    // missing or malformed value throws ArgumentException naming the option.
    std::vector<std::string> ApplyArguments(const std::vector<std::string>& arguments);
    // "LON,LAT" in degrees, the point and no other text; throws ArgumentException naming the option.
    static platform::Vector2 ParseLocation(const std::string& text, const std::string& option);
    // Whether ApplyArguments knows the option (each takes one value).
    static bool IsOption(const std::string& argument);

    // The environment wins over the user's stored password.
    void ResolvePassword(const std::string& storedPassword);
};

}  // namespace QUVO_Base
