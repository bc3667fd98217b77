#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Scene.h"

namespace QUVO_Base {

// The path of a scene object as scripts and the scene dump write it: the names from a root joined by "/", where a
// name's own "/" is written "\/" and its "\" as "\\" (any other backslash stands for itself). A leading "/" is
// allowed; a single name is looked for anywhere, as the engine's Find does.
class ObjectPath {
  public:
    static std::vector<std::string> Names(std::string_view path);
    static std::string Escape(std::string_view name);
    static platform::SceneObject* Find(const platform::Scene& scene, std::string_view path);
};

}  // namespace QUVO_Base
