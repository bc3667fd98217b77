/*
 * Loads the stored view status at construction, seeds the reactive values from it and writes them
 * back on request. Read replaces what is out of range before the reactive values exist. From then
 * on changes go to the reactive values, while persistentStatus_ and the settings keep the older
 * state until SavePersistentStatus() copies them over.
 */
#include "shell/SceneStatusRepository.h"

#include <cmath>
#include <string>

#include "platform/core/CompositeFormat.h"
#include "platform/core/EngineLog.h"

namespace QUVO_Base {

// persistentStatus_ must stay declared before the three reactive values, which are initialised
// from it. A location holds the longitude in x and the latitude in y.
SceneStatusRepository::SceneStatusRepository(platform::IPersistentSettings& settings, platform::Vector2 startLocation)
    : startLocation(startLocation),
      settings_(settings),
      persistentStatus_(Read(settings, startLocation)),
      currentLocation_({persistentStatus_.longitude, persistentStatus_.latitude}),
      isGpsOn_(persistentStatus_.isGpsOn),
      mapZoom_(persistentStatus_.mapZoom) {}

SceneStatusModel SceneStatusRepository::Read(const platform::IPersistentSettings& settings,
                                             platform::Vector2 startLocation) {
    float lon = settings.GetFloat("lon", startLocation.x);
    float lat = settings.GetFloat("lat", startLocation.y);
    float zoom = settings.GetFloat("zoom", startMapZoom);
    const bool gps = settings.GetInt("isGpsOn", startIsGpsOn ? 1 : 0) != 0;
    // A NaN the map cannot show would travel between the map and the status for ever; a stored value no run could
    // have written is replaced, the location as a whole.
    std::string refused;
    // A negated range test, because a comparison with NaN is false: NaN is refused just as 180.5
    // is. With lat=NaN and lon=135.5 both give way, so no point mixes a stored and a default
    // coordinate.
    if (!(std::abs(lon) <= 180 && std::abs(lat) <= 90)) {
        refused += " lon=" + platform::ShortestText(lon) + " lat=" + platform::ShortestText(lat);
        lon = startLocation.x;
        lat = startLocation.y;
    }
    if (!(zoom >= kStoredZoomMin && zoom <= kStoredZoomMax)) {
        refused += " zoom=" + platform::ShortestText(zoom);
        zoom = startMapZoom;
    }
    if (!refused.empty()) {
        platform::EngineLog::Warning(
            "SceneStatusRepository: stored values out of range, the defaults take their place:" + refused);
    }
    return SceneStatusModel(lat, lon, zoom, gps);
}

void SceneStatusRepository::ResetLocation() { currentLocation_.SetValue(startLocation); }

void SceneStatusRepository::SavePersistentStatus() {
    persistentStatus_.longitude = currentLocation_.Value().x;
    persistentStatus_.latitude = currentLocation_.Value().y;
    persistentStatus_.mapZoom = mapZoom_.Value();
    persistentStatus_.isGpsOn = isGpsOn_.Value();
    settings_.SetFloat("lat", persistentStatus_.latitude);
    settings_.SetFloat("lon", persistentStatus_.longitude);
    settings_.SetFloat("zoom", persistentStatus_.mapZoom);
    settings_.SetInt("isGpsOn", persistentStatus_.isGpsOn ? 1 : 0);
}

}  // namespace QUVO_Base
