#pragma once

#include "app/DataDateText.h"
#include "app/WhatIsHereBinding.h"
#include "base_map/MapWindow.h"
#include "hazard_map_screen/HazardMapScenePresenter.h"
#include "hazard_map_screen/OverARMapUIWindow.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"

namespace QUVO_Base {

// Builds what tells no data from no risk on the hazard map screen: the veil in the map's drawing plane (over the
// tiles, under the hazard areas); in the map's part of the overlay's window area the readout of the centre and the
// zoom hint, clear of the centre, the legend, the split and zoom buttons and the facility panel; the same readout at
// the top of the camera view, between the flood-depth panel and the water-level bar; the
// "about this data" button under the legend (it moves with it) and its panel in the overlay's dialog; then the
// binding on the overlay, which is active while the screen is started, still to be injected.
class WhatIsHereSceneBuilder {
  public:
    // Between the tiles with their overlay (0) and the hazard areas (0.5).
    static constexpr float kVeilLift = 0.3f;

    // Where the map's readout stands in the map's part, in canvas units from its anchors.
    struct Slot {
        platform::Vector2 anchorMin;
        platform::Vector2 anchorMax;
        platform::Vector2 pivot;
        platform::Vector2 position;
    };
    // Under the legend and its button, left of the centre.
    static constexpr Slot kReadoutInFullMap{{0.01f, 1.0f}, {0.45f, 1.0f}, {0.5f, 1.0f}, {0.0f, -178.0f}};
    // On the map's credit line, between the legend's column and the zoom hint, under the centre.
    static constexpr Slot kReadoutInHalfMap{{0.24f, 0.06f}, {0.7f, 0.06f}, {0.5f, 0.0f}, {0.0f, 0.0f}};

    static WhatIsHereBinding& Build(platform::Scene& scene, HazardMapScenePresenter& presenter, MapWindow& mapWindow,
                                    OverARMapUIWindow& overlay, platform::Transform& arCanvas);
    // The main database's date just above the start window's next button, shown with it once the databases are
    // open; still to be injected.
    static DataDateText& BuildDataDate(platform::Scene& scene, platform::Button& nextButton);
};

}  // namespace QUVO_Base
