/*
 * Makes one tile overlay follow the container's visibility and its area layers; each override runs
 * the base step first and then uses the overlay, which must be set by then.
 */
#include "base_map/HazardTileMapAreaContainer.h"

namespace QUVO_Base {

void HazardTileMapAreaContainer::SetControlVisibility(bool value) {
    HazardAreaContainer::SetControlVisibility(value);
    tilesetMapTilerOverlay->SetVisibility(value);
}

void HazardTileMapAreaContainer::PostAddLayer(const HazardAreaModel& areaMdl) {
    HazardAreaContainer::PostAddLayer(areaMdl);
    // A layer without tiles leaves the overlay's URL and alpha as they were.
    if (areaMdl.useTileLayer()) {
        tilesetMapTilerOverlay->SetProvidoerURL(areaMdl.tileLyr->tileUrl);
        tilesetMapTilerOverlay->SetAlpha(areaMdl.tileLyr->alpha);
    }
}

void HazardTileMapAreaContainer::PreRemoveLayer(const HazardAreaModel& areaMdl) {
    HazardAreaContainer::PreRemoveLayer(areaMdl);
    // Any removal drops the overlay, whichever layer it came from.
    tilesetMapTilerOverlay->SetProvidoerURL("");
}

}  // namespace QUVO_Base
