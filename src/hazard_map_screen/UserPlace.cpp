/*
 * Gives the user's longitude and latitude from the last positioning fix, or nothing when a
 * condition for trusting that fix is not met.
 */
#include "hazard_map_screen/UserPlace.h"

namespace QUVO_Base {

std::optional<platform::Vector2> UserPlace::Of(const AppServiceRepository* appSvsRepo,
                                               const DevicesServiceRepository* deviceSvsRepo) {
    SceneStatusRepository* status = appSvsRepo != nullptr ? appSvsRepo->SceneStatusRepo() : nullptr;
    const DeviceLocationService* location = deviceSvsRepo != nullptr ? deviceSvsRepo->LocationSvs() : nullptr;
    // The null checks come first because the later conditions call through both pointers.
    if (status == nullptr || location == nullptr || !status->isGpsOn().Value() || !location->IsRunning() ||
        !location->HasLocation()) {
        return std::nullopt;
    }
    // x carries the longitude and y the latitude, narrowed to single precision.
    return platform::Vector2(static_cast<float>(location->Location().longitude),
                             static_cast<float>(location->Location().latitude));
}

}  // namespace QUVO_Base
