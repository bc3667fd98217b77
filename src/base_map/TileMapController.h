#pragma once

#include <memory>
#include <string>

#include "base_map/MapMoveRange.h"
#include "base_map/MapTileCacheLoader.h"
#include "layer_presentation/CoordinateObserverList.h"
#include "layer_presentation/ICoordinateConversionSubject.h"
#include "layer_presentation/MapViewCoordinatesConverter.h"
#include "platform/core/CompositeDisposable.h"
#include "platform/core/Event.h"
#include "platform/core/math/Rect.h"
#include "platform/core/math/Vector2.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/tilemap/TileMap.h"
#include "platform/tilemap/TilesetControl.h"
#include "shell/TileMapType.h"

namespace QUVO_Base {

// Sets the scene's tile map up, tracks the user's operation of it (drag, smooth zoom), reports location, zoom and
// operation changes after the map's own after-all-updates step, keeps the map converter's corners current, hands
// the converter to its observers and places the viewpoint marker.
class TileMapController : public platform::Component, public ICoordinateConversionSubject {
  public:
    static constexpr const char* QuvoMapProvName = "quvo";
    static constexpr float kDragThresholdPixels = 20.0f;

    // Serves base tiles from the offline cache.
    platform::Ref<MapTileCacheLoader> cacheLoader;
    platform::Ref<platform::SceneObject> locationIcon;
    int mapZoomMin = 8;
    int mapZoomMax = 20;
    MapMoveRange mapMoveRange;

    platform::Event<platform::Vector2> OnLocationChanged;
    platform::Event<float> OnZoomChanged;
    platform::Event<bool> OnOperationChanged;

    // Once; later calls do nothing.
    void Initialize();
    void AddMapsProvider(TileMapType mapType, const std::string& url);
    // Serves from the cache exactly when mapType is the cache's, then selects the map type.
    void ChangeProviders(TileMapType mapType);

    float Zoom() const { return zoom; }
    void SetZoom(float value);
    platform::Vector2 Location();
    void SetLocation(platform::Vector2 value);
    platform::Rect MapDisplayArea();
    void UpdateCorners();
    bool isOperation() const { return _isOperation; }

    void AddObserver(ICoordinateConversionObserver& obs) override { observers_.Add(obs); }
    void RemoveObserver(ICoordinateConversionObserver& obs) override { observers_.Remove(obs); }
    void RefreshCoordinateRequest() override { observers_.isRefreshCoordinateRequest = true; }
    bool isRefreshCoordinateRequest() const { return observers_.isRefreshCoordinateRequest; }
    const MapViewCoordinatesConverter* converter() const { return coordinatesConverter.get(); }

    // The scene's map, looked up again when another one has taken its place.
    platform::TileMap* map();

  protected:
    void OnDestroy() override { subscriptions_.Dispose(); }

  private:
    void StartOperation();
    void EndOperation();
    void OnMapZoom();
    void OnMapUpdated();
    void PlaceLocationIcon();

    platform::Ref<platform::TileMap> _map;
    platform::Ref<platform::TilesetControl> mapsTileSetCtrl;
    bool _isOperation = false;
    bool isOperationChanged = false;
    std::unique_ptr<MapViewCoordinatesConverter> coordinatesConverter;
    CoordinateObserverList observers_{[this] { RefreshCoordinateRequest(); }};
    platform::TileProvider* mapsProv = nullptr;
    float zoom = 0;
    bool isInitialize = false;
    platform::CompositeDisposable subscriptions_;
};

}  // namespace QUVO_Base
