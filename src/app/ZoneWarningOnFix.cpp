/*
 * Turns each location update into a longitude/latitude point for the banner; the layer presenter
 * is fetched anew per fix, and without one the fix is dropped.
 */
#include "app/ZoneWarningOnFix.h"

namespace QUVO_Base {

void ZoneWarningOnFix::OnEnable() {
    DeviceLocationService* location = devices->LocationSvs();
    if (location == nullptr) {
        return;
    }
    subscription_ = location->OnLocationUpdated.SubscribeScoped([this](const platform::LocationInfo& fix) {
        if (const HazardLayerPresenter* layers = presenter->hzLyrPresenter()) {
            banner->CheckFix({fix.longitude, fix.latitude}, layers->areaMdls());
        }
    });
}

}  // namespace QUVO_Base
