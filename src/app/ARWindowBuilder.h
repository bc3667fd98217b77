#pragma once

#include <memory>

#include "ar_view/ARWindow.h"
#include "platform/engine/Scene.h"
#include "platform/services/CameraPlatform.h"
#include "platform/services/IWebRequestService.h"

namespace QUVO_Base {

// Builds the camera view: a window camera whose clear colour shows until the camera picture plays, the picture,
// the 3D camera on the rig at eye height, the ground with the grid and the hazard areas, the facility icons on a
// canvas of their own drawn by a pixel-sized camera, the flood-depth display under the yaw-only parent a few metres
// ahead, and its panel. The window is built hidden.
class ARWindowBuilder {
  public:
    // The render layers of the 3D scene and of the icons' canvas and the panel.
    static constexpr int kARLayer = 10;
    static constexpr int kARIconLayer = 11;
    // Metres above the ground: the camera, and the points the icons float over.
    static constexpr float kEyeHeight = 1.5f;
    static constexpr float kIconHeight = 3.0f;

    static ARWindow& Build(platform::Scene& scene, const std::shared_ptr<platform::IWebRequestService>& web,
                           const platform::CameraPlatform& cameraPlatform);
};

}  // namespace QUVO_Base
