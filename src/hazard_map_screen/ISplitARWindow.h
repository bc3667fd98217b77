#pragma once

#include "platform/core/math/Rect.h"
#include "platform/engine/Camera.h"

namespace QUVO_Base {

// What the screen split asks of the camera view's window.
class ISplitARWindow {
  public:
    virtual ~ISplitARWindow() = default;

    virtual void SetVisibility(bool value) = 0;
    virtual platform::Camera* WindowCamera() const = 0;
    // Flood-depth mode swaps the grid, areas and icons for the flood-depth display.
    virtual void SetFloodDepthAreaMode(bool value) = 0;
    // The viewport rectangle in which drags steer the view.
    virtual void SetControlCameraRect(const platform::Rect& rect) = 0;
};

}  // namespace QUVO_Base
