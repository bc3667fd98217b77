#pragma once

#include <functional>

namespace platform {

class SceneObject;
class Transform;

// A template object: a function that builds an object (with its children and components) under the parent, or as
// a root for null, and returns it. A template that sets component fields builds its object inactive and activates
// it at the end, so that creation hooks see the fields set, as they would for an object loaded with its scene.
using ObjectTemplate = std::function<SceneObject&(Transform* parent)>;

}  // namespace platform
