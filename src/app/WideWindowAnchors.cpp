/*
 * Gives the target the wide or the tall pair of horizontal anchors by the screen's shape, where a
 * square screen counts as tall.
 */
#include "app/WideWindowAnchors.h"

#include "platform/engine/Engine.h"

namespace QUVO_Base {

void WideWindowAnchors::Fit() {
    if (!target) {
        return;
    }
    const auto& screen = engine().screen();
    const platform::Vector2 x = screen.width() > screen.height() ? wideAnchorsX : tallAnchorsX;
    // The pair holds the left anchor in x and the right one in y; equal values are not written
    // again.
    if (target->anchorMin().x != x.x || target->anchorMax().x != x.y) {
        target->SetAnchorMin({x.x, target->anchorMin().y});
        target->SetAnchorMax({x.y, target->anchorMax().y});
    }
}

}  // namespace QUVO_Base
