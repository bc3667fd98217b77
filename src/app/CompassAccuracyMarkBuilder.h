#pragma once

#include <memory>

#include "ar_view/CompassAccuracyMark.h"
#include "ar_view/DevicesServiceRepository.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

namespace QUVO_Base {

// Builds the compass's accuracy mark on a canvas of the camera view, on the canvas's render layer: the dot and
// its word at the right, clear of the title bar and of the flood-depth panel at the left, and the figure-eight
// nudge below them.
class CompassAccuracyMarkBuilder {
  public:
    static CompassAccuracyMark& Build(platform::Scene& scene, platform::Transform& canvas,
                                      std::shared_ptr<DevicesServiceRepository> devices);
};

}  // namespace QUVO_Base
