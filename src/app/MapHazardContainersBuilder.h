#pragma once

#include <memory>

#include "base_map/MapWindow.h"
#include "platform/engine/Scene.h"
#include "platform/services/IWebRequestService.h"

namespace QUVO_Base {

// Builds the map window's hazard layer containers: the area container with the hazard tile overlay and the
// direction line on the map surface, and the icon container on a canvas of its own drawn by a camera that follows
// the map's.
class MapHazardContainersBuilder {
  public:
    // The render layer of the facility icons' canvas.
    static constexpr int kIconLayer = 9;

    static void Build(platform::Scene& scene, MapWindow& mapWindow,
                      const std::shared_ptr<platform::IWebRequestService>& web);
};

}  // namespace QUVO_Base
