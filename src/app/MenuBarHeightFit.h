#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/HorizontalLayoutGroup.h"
#include "platform/engine/ui/RectTransform.h"

namespace QUVO_Base {

// Keeps the overlay's parts that stand on the menu bar, the bar's background and the rows of its boxes at the bar's
// height, which depends on the window's shape: menuBoxBarHeight gives it as a fraction of the screen height, canvas
// the height that fraction is of. A resized window's bar follows in the same frame.
class MenuBarHeightFit : public platform::Component {
  public:
    std::function<float()> menuBoxBarHeight;
    platform::Ref<platform::Canvas> canvas;
    // Their bottom edge stands on the bar.
    std::vector<platform::Ref<platform::RectTransform>> onBar;
    // Keeps rect standing on the bar from now on.
    platform::RectTransform& StandOnBar(platform::RectTransform& rect) {
        onBar.emplace_back(&rect);
        return rect;
    }
    // Its top edge is the bar's.
    platform::Ref<platform::RectTransform> barBackground;
    // The rows of the bars' boxes, as high as the bar: their padding shrinks with a bar lower than a fifth of the
    // canvas width.
    std::vector<platform::Ref<platform::HorizontalLayoutGroup>> barRows;

  protected:
    void LateUpdate() override { Fit(); }
    void OnEnable() override { Fit(); }

  private:
    // The bar's height in canvas units now, the canvas fitted to the screen first (it fits itself only in its own
    // late update, after this one); 0 before the screen's first split.
    float BarHeight() const;
    void Fit();

    float fitted_ = -1.0f;
};

}  // namespace QUVO_Base
