#pragma once

#include <memory>

#include "app/MapLayerBinding.h"
#include "base_map/MapWindow.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/services/IWebRequestService.h"

namespace QUVO_Base {

// Builds the hazard layers' part of the hazard map screen around its map window: the area container with the
// hazard tile overlay and the direction line on the map surface, the icon container on a canvas of its own drawn
// by a camera that follows the map's, and the legend and the selected facility's name panel on the screen's
// canvas; then the binding that feeds them, still to be injected.
class MapLayerSceneBuilder {
  public:
    // The render layer of the facility icons' canvas.
    static constexpr int kIconLayer = 9;

    static MapLayerBinding& Build(platform::Scene& scene, MapWindow& mapWindow, platform::Canvas& screenCanvas,
                                  const std::shared_ptr<platform::IWebRequestService>& web);
};

}  // namespace QUVO_Base
