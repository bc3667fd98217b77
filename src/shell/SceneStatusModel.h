#pragma once

namespace QUVO_Base {

// The stored part of the scene status, as last read or written.
class SceneStatusModel {
  public:
    SceneStatusModel(float latitude, float longitude, float mapZoom, bool isGpsOn)
        : latitude(latitude), longitude(longitude), mapZoom(mapZoom), isGpsOn(isGpsOn) {}

    float latitude;
    float longitude;
    float mapZoom;
    bool isGpsOn;
};

}  // namespace QUVO_Base
