#pragma once

#include <memory>

#include "layer_presentation/HazardIconContainer.h"
#include "platform/core/math/Vector3.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/services/IWebRequestService.h"
#include "shell/WindowBase.h"

namespace QUVO_Base {

// A view's facility icons: a world-space canvas drawn by an orthographic camera of its own, far from everything
// else, which as one of the window's other cameras takes the window camera's rectangle; and on it the icon
// container with its size-fixed icon template, placing icons over points of drawPosition seen by targetCamera.
// The camera's size is the caller's to keep at one canvas unit per pixel.
class IconCanvasBuilder {
  public:
    struct Options {
        // Where the icon camera stands; the canvas is 100 units in front of it.
        platform::Vector3 cameraPosition;
        // The render layer of the canvas and its icons.
        int layer = 0;
        float cameraDepth = 0.0f;
    };

    static HazardIconContainer& Build(platform::Scene& scene, PelmoLib::Views::WindowBase& window,
                                      const Options& options, platform::Camera& targetCamera,
                                      platform::Transform& drawPosition,
                                      const std::shared_ptr<platform::IWebRequestService>& web);
};

}  // namespace QUVO_Base
