#include "shell/SceneStatusRepository.h"

namespace QUVO_Base {

SceneStatusRepository::SceneStatusRepository(platform::IPersistentSettings& settings, platform::Vector2 startLocation)
    : startLocation(startLocation),
      settings_(settings),
      persistentStatus_(Read(settings, startLocation)),
      currentLocation_({persistentStatus_.longitude, persistentStatus_.latitude}),
      isGpsOn_(persistentStatus_.isGpsOn),
      mapZoom_(persistentStatus_.mapZoom) {}

SceneStatusModel SceneStatusRepository::Read(const platform::IPersistentSettings& settings,
                                             platform::Vector2 startLocation) {
    const float lon = settings.GetFloat("lon", startLocation.x);
    const float lat = settings.GetFloat("lat", startLocation.y);
    const float zoom = settings.GetFloat("zoom", startMapZoom);
    const bool gps = settings.GetInt("isGpsOn", startIsGpsOn ? 1 : 0) != 0;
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
