#pragma once

#include "platform/core/ReactiveProperty.h"
#include "platform/core/math/Vector2.h"
#include "platform/services/IPersistentSettings.h"
#include "shell/SceneStatusModel.h"
#include "shell/TileMapType.h"
#include "shell/WindowSplitType.h"

namespace QUVO_Base {

// The view status the hazard map screen shares between its views. Location, zoom and the positioning switch are
// reactive and persisted; the base map kind, split mode and menu number last for the run only.
class SceneStatusRepository {
  public:
    static constexpr float startMapZoom = 13;
    static constexpr bool startIsGpsOn = false;
    // The zooms a stored status may hold: the map's outer limits.
    static constexpr float kStoredZoomMin = 1;
    static constexpr float kStoredZoomMax = 20;

    // Reads the stored status. The default location is the deployment's start location; a stored location or zoom
    // that is not finite or out of range reads as its default, with one warning line.
    explicit SceneStatusRepository(platform::IPersistentSettings& settings,
                                   platform::Vector2 startLocation = {139.84734f, 35.74321f});

    platform::ReactiveProperty<platform::Vector2>& CurrentLocation() { return currentLocation_; }
    platform::ReactiveProperty<bool>& isGpsOn() { return isGpsOn_; }
    platform::ReactiveProperty<float>& mapZoom() { return mapZoom_; }
    const SceneStatusModel& persistentStatus() const { return persistentStatus_; }

    void ResetLocation();
    void SavePersistentStatus();

    platform::Vector2 startLocation;
    TileMapType tileMapType = TileMapType::Chiriin;
    WindowSplitType winSplitType = WindowSplitType::Full_Map;
    int hazardMenuNum = 0;

  private:
    static SceneStatusModel Read(const platform::IPersistentSettings& settings, platform::Vector2 startLocation);

    platform::IPersistentSettings& settings_;
    SceneStatusModel persistentStatus_;
    platform::ReactiveProperty<platform::Vector2> currentLocation_;
    platform::ReactiveProperty<bool> isGpsOn_;
    platform::ReactiveProperty<float> mapZoom_;
};

}  // namespace QUVO_Base
