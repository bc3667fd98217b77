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
// tiles, under the hazard areas), the readout of the centre and the zoom hint over the lower part of the overlay's
// window area, the "about this data" button under the legend (it moves with it) and its panel in the overlay's
// dialog; then the binding on the overlay, which is active while the screen is started, still to be injected.
class WhatIsHereSceneBuilder {
  public:
    // Between the tiles with their overlay (0) and the hazard areas (0.5).
    static constexpr float kVeilLift = 0.3f;

    static WhatIsHereBinding& Build(platform::Scene& scene, HazardMapScenePresenter& presenter, MapWindow& mapWindow,
                                    OverARMapUIWindow& overlay);
    // The main database's date just above the start window's next button, shown with it once the databases are
    // open; still to be injected.
    static DataDateText& BuildDataDate(platform::Scene& scene, platform::Button& nextButton);
};

}  // namespace QUVO_Base
