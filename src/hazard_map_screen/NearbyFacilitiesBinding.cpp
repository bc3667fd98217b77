/*
 * Connects the layer presenter, the open button and the facility panel. Opening works out a
 * starting point, ranks the loaded icon points from it and hands the result to the panel; layer
 * events repeat that while the panel is open. Inject has to run before the first opening, which
 * reads both repositories.
 */
#include "hazard_map_screen/NearbyFacilitiesBinding.h"

#include "hazard_map_screen/UserPlace.h"

namespace QUVO_Base {

void NearbyFacilitiesBinding::Inject(platform::Container& container) {
    appSvsRepo = container.Resolve<AppServiceRepository>();
    deviceSvsRepo = container.Resolve<DevicesServiceRepository>();
}

void NearbyFacilitiesBinding::Start() {
    HazardLayerPresenter& presenter = layers();
    subscriptions_.Add(presenter.OnHazardLayerUpdated.SubscribeScoped([this] { RefreshIfOpen(); }));
    // Also raised when every layer goes.
    subscriptions_.Add(
        presenter.OnHazardLayerTypeChanged.SubscribeScoped([this](HazardLayerType) { RefreshIfOpen(); }));
    subscriptions_.Add(btnOpen->onClick.SubscribeScoped([this] { Open(); }));
    subscriptions_.Add(panel->OnFacilityChosen.SubscribeScoped([this](const NearbyFacilities::Facility& facility) {
        layers().LayerIconSelected(facility.layerId, facility.point->id);
    }));
}

void NearbyFacilitiesBinding::OnDisable() {
    // The panel may already be gone when the screen is torn down.
    if (panel) {
        panel->Close();
    }
}

void NearbyFacilitiesBinding::OnDestroy() { subscriptions_.Clear(); }

void NearbyFacilitiesBinding::Open() {
    const std::optional<platform::Vector2> user = UserPlace::Of(appSvsRepo.get(), deviceSvsRepo.get());
    // The argument of value_or is evaluated in any case, so the scene's current location is read
    // even when the user's place is known.
    const platform::Vector2 from = user.value_or(appSvsRepo->SceneStatusRepo()->CurrentLocation().Value());
    panel->Show(NearbyFacilities::Nearest(layers().iconMdls(), from), user.has_value());
}

// A row of an older build would name a facility that the layers no longer hold.
void NearbyFacilitiesBinding::RefreshIfOpen() {
    if (panel->IsOpen()) {
        Open();
    }
}

}  // namespace QUVO_Base
