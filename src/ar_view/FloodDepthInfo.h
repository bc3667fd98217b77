#pragma once

#include <string>

namespace QUVO_Base {

// What the flood-depth display shows for the category under the user: its localised depth-range text and the water
// level in metres above the ground.
class FloodDepthInfo {
  public:
    std::string depthRange;
    float waterLevel = 0.0f;
};

}  // namespace QUVO_Base
