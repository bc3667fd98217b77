#include "app/StartHazardLayers.h"

#include "hazard_map_screen/HazardMapScenePresenter.h"
#include "platform/core/Delays.h"

namespace QUVO_Base {

void StartHazardLayers::OnEnable() {
    if (!layerIds.empty()) {
        raise_ = StartRoutine([this](platform::CancellationToken token) { return RaiseAfterStartMenu(token); });
    }
}

// The screen's own timer is started after this one and ends in the same frame: a frame later it has run.
platform::Task<> StartHazardLayers::RaiseAfterStartMenu(platform::CancellationToken token) {
    co_await platform::Delay(HazardMapScenePresenter::kStartSceneMenuBoxBarDelay, token);
    co_await platform::NextFrame(token);
    overlay->OnChangAllHazardLayers.Raise(OverARMapUIWindow::HazardLayerIds(layerIds));
}

}  // namespace QUVO_Base
