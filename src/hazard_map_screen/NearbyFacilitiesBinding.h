#pragma once

#include <memory>

#include "ar_view/DevicesServiceRepository.h"
#include "hazard_map_screen/AppServiceRepository.h"
#include "hazard_map_screen/HazardMapScenePresenter.h"
#include "layer_presentation/NearbyFacilitiesPanel.h"
#include "platform/core/CompositeDisposable.h"
#include "platform/core/Container.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"

namespace QUVO_Base {

// The facility panel's list button opens the facilities nearest the user's place while positioning runs, else
// nearest the map's centre (where the facility panel measures from), among the icon layers loaded. The open list
// follows every rebuild of the layers, and a chosen facility is selected as a tap on its icon selects it. The list
// closes when the screen ends.
class NearbyFacilitiesBinding : public platform::Component {
  public:
    // Set in the scene.
    // Its hazard layer presenter exists once the screen is initialised, before the overlay first shows.
    platform::Ref<HazardMapScenePresenter> hazardMapPresenter;
    platform::Ref<NearbyFacilitiesPanel> panel;
    platform::Ref<platform::Button> btnOpen;

    void Inject(platform::Container& container);
    void Open();

  protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    HazardLayerPresenter& layers() const { return *hazardMapPresenter->hzLyrPresenter(); }
    void RefreshIfOpen();

    std::shared_ptr<AppServiceRepository> appSvsRepo;
    std::shared_ptr<DevicesServiceRepository> deviceSvsRepo;
    platform::CompositeDisposable subscriptions_;
};

}  // namespace QUVO_Base
