#pragma once

#include "app/CameraFeedWindow.h"
#include "platform/core/math/Rect.h"
#include "platform/engine/Scene.h"
#include "platform/services/CameraPlatform.h"

namespace QUVO_Base {

// Builds the camera picture's window: an orthographic camera over a part of the screen, and in front of it the
// quad that shows the feed on a render layer of its own, which only that camera draws.
class CameraFeedSceneBuilder {
  public:
    static constexpr int kCameraFeedLayer = 10;
    // Upper right, under the title bar and above the menu bar, in viewport units.
    static constexpr platform::Rect kViewRect{0.64f, 0.5f, 0.34f, 0.34f};

    // The window starts hidden.
    static CameraFeedWindow& Build(platform::Scene& scene, const platform::CameraPlatform& camera);
};

}  // namespace QUVO_Base
