#pragma once

#include "base_map/TilesetMapTilerOverlayWWW.h"
#include "layer_presentation/HazardAreaContainer.h"
#include "platform/engine/Ref.h"

namespace QUVO_Base {

// The map view's area container: it also drives the hazard tile overlay, which shows the tiles of the last added
// area layer that has them until any area layer is removed.
class HazardTileMapAreaContainer : public HazardAreaContainer {
  public:
    // Set in the scene.
    platform::Ref<TilesetMapTilerOverlayWWW> tilesetMapTilerOverlay;

    void SetControlVisibility(bool value) override;

  protected:
    void PostAddLayer(const HazardAreaModel& areaMdl) override;
    void PreRemoveLayer(const HazardAreaModel& areaMdl) override;
};

}  // namespace QUVO_Base
