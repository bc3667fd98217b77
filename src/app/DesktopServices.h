#pragma once

#include <string>

#include "app/AppOptions.h"
#include "app/AppScene.h"

namespace QUVO_Base {

// The desktop build's services and folders for the scene, from the command line.
class DesktopServices {
  public:
    static constexpr const char* kSettingsFileName = "settings.ini";

    // Creates the persistent data folder when it is missing. Throws platform::Exception subclasses with a message
    // for the user: a malformed deployment file or option, a data folder that cannot be made.
    static AppScene::Services Create(const AppOptions& options, const std::string& stagedAssetsPath);
};

}  // namespace QUVO_Base
