#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/Engine.h"

namespace QUVO_Base {

// The scene as a flat JSON list for scripted checks: every object with its path of names joined by "/", its own
// and its hierarchy's active state, render layer, components with their key fields (texts included) and, for what
// shows on the screen, its screenRect [x, y, width, height] in pixels from the top left.
class SceneDumpWriter {
  public:
    static nlohmann::json Build(platform::Engine& engine);
    // Returns false when the file cannot be written.
    static bool Write(const std::string& path, platform::Engine& engine);
};

}  // namespace QUVO_Base
