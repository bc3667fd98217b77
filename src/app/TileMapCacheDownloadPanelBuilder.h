#pragma once

#include "base_map/TileMapCacheDownloadView.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

namespace QUVO_Base {

// Builds the offline map download panel filling a rectangle of the hazard map screen: title, area drop-down, what the
// chosen size would fetch, progress, cache size and limit, and the start, cancel and close buttons wired to the
// view. The panel is built hidden.
class TileMapCacheDownloadPanelBuilder {
  public:
    static TileMapCacheDownloadView& Build(platform::Scene& scene, platform::Transform& parent);
};

}  // namespace QUVO_Base
