#pragma once

#include "platform/engine/ui/RectTransform.h"

namespace QUVO_Base {

// Places an overlay element vertically by the screen split, keeping its horizontal anchors and position.
class VerticalPlacement {
  public:
    static void SetPositionY(platform::RectTransform& rect, float posY, float anchorMinY, float anchorMaxY) {
        rect.SetAnchorMin({rect.anchorMin().x, anchorMinY});
        rect.SetAnchorMax({rect.anchorMax().x, anchorMaxY});
        rect.SetAnchoredPosition({rect.anchoredPosition().x, posY});
    }
};

}  // namespace QUVO_Base
