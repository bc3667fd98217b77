#pragma once

#include "pelmolib/DragControllerBase.h"
#include "platform/core/Event.h"
#include "platform/core/math/Vector2.h"

namespace QUVO_Base {

// The camera view's drag in normal mode: each drag frame reports the pointer's movement as fractions of the screen
// width and height, times the frame time, ten and dragSpeed.
class ViewDragController : public PelmoLib::Views::DragControllerBase {
  public:
    float dragSpeed = 1.0f;

    platform::Event<platform::Vector2> OnDragging;

  protected:
    void DragStep(platform::Vector2 d, float dt) override;
};

}  // namespace QUVO_Base
