#pragma once

#include <memory>

#include "platform/engine/Mesh.h"

namespace QUVO_Base {

// The camera view's flood-depth figures, built in code: all flat, drawn from both sides.
class FloodDepthMeshes {
  public:
    // A standing adult seen from the front, in the xy plane: one unit tall, centred on its origin.
    static std::shared_ptr<platform::Mesh> HumanSilhouette();
    // A horizontal square of this side centred on the origin, its texture coordinates running over it once.
    static std::shared_ptr<platform::Mesh> GroundSquare(float side);
    // The six faces of a cube of this half-side around the origin, seen from inside as from outside.
    static std::shared_ptr<platform::Mesh> Box(float half);
};

}  // namespace QUVO_Base
