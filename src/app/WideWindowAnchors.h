#pragma once

#include "platform/core/math/Vector2.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/RectTransform.h"

namespace QUVO_Base {

// Gives a rectangle other horizontal anchors while the screen is wider than tall, where panels of other canvases
// stand beside it; tall windows keep the anchors it was built with.
class WideWindowAnchors : public platform::Component {
  public:
    platform::Ref<platform::RectTransform> target;
    // x: the minimum anchor, y: the maximum, in a tall window and in a wide one.
    platform::Vector2 tallAnchorsX;
    platform::Vector2 wideAnchorsX;

  protected:
    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }

  private:
    void Fit();
};

}  // namespace QUVO_Base
