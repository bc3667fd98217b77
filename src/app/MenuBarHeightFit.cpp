/*
 * Turns the bar's share of the canvas height into canvas units and, when the result changes, moves
 * the parts standing on the bar, the background's top edge and the rows to match.
 */
#include "app/MenuBarHeightFit.h"

#include "app/MenuBarSceneBuilder.h"
#include "hazard_map_screen/WindowSplitController.h"

namespace QUVO_Base {

float MenuBarHeightFit::BarHeight() const {
    if (!menuBoxBarHeight || !canvas) {
        return 0.0f;
    }
    canvas->UpdateRootRect();
    return menuBoxBarHeight() * canvas->rectTransform().rect().height;
}

void MenuBarHeightFit::Fit() {
    const float height = BarHeight();
    // fitted_ starts at -1, so the first positive height gets through; a height of 0 leaves the
    // layout as it is.
    if (height <= 0.0f || height == fitted_) {
        return;
    }
    fitted_ = height;
    for (const auto& rect : onBar) {
        rect->SetOffsetMin({rect->offsetMin().x, height});
    }
    if (barBackground) {
        barBackground->SetOffsetMax({barBackground->offsetMax().x, height});
    }
    const float phoneHeight = canvas->rectTransform().rect().width * WindowSplitController::kMenuBoxBarWidthRatio;
    for (const auto& row : barRows) {
        if (auto* rect = dynamic_cast<platform::RectTransform*>(&row->transform())) {
            rect->SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Vertical, height);
        }
        // A bar half as high as phoneHeight gives a share of 0.5, so a padding of 16 instead of
        // 32.
        row->padding = MenuBarSceneBuilder::PaddingFor(height / phoneHeight);
    }
}

}  // namespace QUVO_Base
