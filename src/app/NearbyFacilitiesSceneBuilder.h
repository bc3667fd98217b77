#pragma once

#include "hazard_map_screen/HazardMapScenePresenter.h"
#include "hazard_map_screen/NearbyFacilitiesBinding.h"
#include "hazard_map_screen/OverARMapUIWindow.h"
#include "platform/engine/Scene.h"

namespace QUVO_Base {

// Builds the list of the facilities nearest the user: its button in the facility panel, between the distance and
// the info button; its pop-up in the overlay's dialog, as the other pop-ups stand there (active while open, with
// a close button); then the binding on the overlay, still to be injected.
class NearbyFacilitiesSceneBuilder {
  public:
    static NearbyFacilitiesBinding& Build(platform::Scene& scene, HazardMapScenePresenter& presenter,
                                          OverARMapUIWindow& overlay);
};

}  // namespace QUVO_Base
