#pragma once

#include "hazard_data/OfferedFloodLayers.h"
#include "hazard_data/SelectFloodLayerView.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

namespace QUVO_Base {

// Builds the flood layer screen filling a rectangle of the hazard map screen: title, a scrolling list with one button per
// offered layer (named "btn_DL_<id>", labelled with the layer's name in the current language), the progress panel
// and the close button, wired to the view. The screen is built hidden.
class SelectFloodLayerScreenBuilder {
  public:
    static SelectFloodLayerView& Build(platform::Scene& scene, platform::Transform& parent,
                                       const OfferedFloodLayers& offered);
};

}  // namespace QUVO_Base
