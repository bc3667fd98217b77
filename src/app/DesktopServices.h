#pragma once

#include <string>

#include "app/AppOptions.h"
#include "app/AppScene.h"

namespace QUVO_Base {

// The desktop build's services and folders for the scene, from the command line.
class DesktopServices {
  public:
    static constexpr const char* kSettingsFileName = "settings.ini";

    // The persistent data folder, made when it is missing. Throws platform::IOException naming the folder when it
    // cannot be made or is no folder.
    static std::string DataFolder(const AppOptions& options);
    // Throws platform::Exception subclasses with a message for the user: a malformed deployment file or option, a
    // packaged assets folder that does not exist.
    static AppScene::Services Create(const AppOptions& options, const std::string& stagedAssetsPath,
                                     const std::string& dataFolder);
};

}  // namespace QUVO_Base
