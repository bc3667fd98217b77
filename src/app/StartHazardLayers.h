#pragma once

#include <vector>

#include "hazard_data/HazardLayerId.h"
#include "hazard_map_screen/OverARMapUIWindow.h"
#include "platform/core/Routine.h"
#include "platform/core/Task.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace QUVO_Base {

// The command line's start-up choice of hazard layers: each time the hazard map screen starts, once its menu bar
// has taken the stored state, the overlay raises OnChangAllHazardLayers with these layers, as a menu choice would.
// It lives on the overlay window, which becomes active when the screen starts.
class StartHazardLayers : public platform::Component {
  public:
    platform::Ref<OverARMapUIWindow> overlay;
    std::vector<HazardLayerId> layerIds;

  protected:
    void OnEnable() override;
    void OnDisable() override { raise_.Stop(); }

  private:
    platform::Task<> RaiseAfterStartMenu(platform::CancellationToken token);

    platform::RoutineHandle raise_;
};

}  // namespace QUVO_Base
