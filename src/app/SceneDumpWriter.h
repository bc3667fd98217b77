#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "app/DesktopDevice.h"
#include "platform/engine/Engine.h"

namespace QUVO_Base {

// The scene as a flat JSON list for scripted checks: every object with its path of names joined by "/", its own
// and its hierarchy's active state, render layer, components with their key fields (texts included) and, for what
// shows on the screen, its screenRect [x, y, width, height] in pixels from the top left. With a device, its state
// as the entry "device".
class SceneDumpWriter {
  public:
    static nlohmann::json Build(platform::Engine& engine, const DesktopDevice* device = nullptr);
    // Returns false when the file cannot be written.
    static bool Write(const std::string& path, platform::Engine& engine, const DesktopDevice* device = nullptr);
};

}  // namespace QUVO_Base
