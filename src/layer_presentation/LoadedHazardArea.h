#pragma once

#include <optional>
#include <vector>

#include "platform/core/math/Rect.h"
#include "platform/core/math/Vector2.h"

namespace QUVO_Base {

// Where the shown area layers' data have been loaded, so that no data can be told from no risk. A layer's data are
// loaded inside its last query box (every polygon meeting the box is held, whole) and within its coverage (the
// extent of its rows); a layer drawn from its overlay tiles at this zoom shows all of its coverage (everything, when
// it has no polygons to measure one). Rectangles are
// in degrees (x west, y south); edges count as inside.
class LoadedHazardArea {
  public:
    struct Layer {
        platform::Rect queryBox;
        // None: the layer has no polygons, so it covers nothing.
        std::optional<platform::Rect> coverage;
        bool drawnAsTiles = false;
    };

    explicit LoadedHazardArea(std::vector<Layer> layers) : layers_(std::move(layers)) {}

    // Whether layer i (in the order given) has its data at the point.
    bool IsLoaded(std::size_t i, platform::Vector2 point) const;
    // The parts of the view where no layer has its data, as disjoint rectangles; none when no layer is shown.
    std::vector<platform::Rect> VeiledRects(platform::Rect view) const;
    // The view is larger than a layer's query box: zooming in would load all of it.
    bool NeedsZoomIn(platform::Rect view) const;

  private:
    // Where layer i shows its data; none when nowhere.
    std::optional<platform::Rect> Shown(std::size_t i) const;
    // Where layer i holds its polygons; none when nowhere.
    std::optional<platform::Rect> Loaded(std::size_t i) const;
    bool IsShownAnywhere(platform::Vector2 point) const;

    std::vector<Layer> layers_;
};

}  // namespace QUVO_Base
