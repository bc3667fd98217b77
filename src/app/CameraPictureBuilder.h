#pragma once

#include "ar_view/ARCameraController.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/services/CameraPlatform.h"

namespace QUVO_Base {

// Builds the camera picture of the camera view: an orthographic camera under the window, drawn after the window's
// clear and before its 3D scene, and in front of it the quad that shows the feed on a render layer of its own,
// which only that camera draws.
class CameraPictureBuilder {
  public:
    static constexpr int kCameraPictureLayer = 12;

    // The camera goes under the window's root, so it shows only with the window; its depth lies between those given.
    static ARCameraController& Build(platform::Scene& scene, platform::Transform& windowRoot, float depth,
                                     const platform::CameraPlatform& camera);
};

}  // namespace QUVO_Base
