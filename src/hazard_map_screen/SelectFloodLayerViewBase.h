#pragma once

#include "hazard_data/HazardLayerId.h"
#include "platform/core/Event.h"
#include "shell/ViewBase.h"

namespace QUVO_Base {

// The list of flood layers on the layer server; it reports the layer the user made the shown one.
class SelectFloodLayerViewBase : public PelmoLib::Views::ViewBase {
  public:
    platform::Event<HazardLayerId> OnChangHazardLayer;
};

}  // namespace QUVO_Base
