/*
 * Ties the scene's tile map to the application: map events mark a change, and the step after the
 * map's late update turns the mark into reports. Initialize() has to come first, since it makes
 * the converter and the provider that the corner, display area and provider methods use without a
 * check. Drag and smooth zoom share one operation state. Zoom and location set by callers are read
 * back from the map before they are raised.
 */
#include "base_map/TileMapController.h"

#include "base_map/TileMapDefine.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Transform.h"

namespace QUVO_Base {

platform::TileMap* TileMapController::map() {
    platform::TileMap* current = platform::TileMap::instance();
    // The known map stays while the scene names none; a different instance replaces it together
    // with its tileset control, so the two belong to one map.
    if (!_map || (current != nullptr && current != _map.Get())) {
        _map = current;
        mapsTileSetCtrl = current ? dynamic_cast<platform::TilesetControl*>(current->control()) : nullptr;
    }
    return _map.Get();
}

void TileMapController::Initialize() {
    if (isInitialize) {
        return;
    }
    isInitialize = true;
    platform::TileMap* tileMap = map();
    if (tileMap == nullptr) {
        throw platform::NullReferenceException("no tile map in the scene");
    }
    tileMap->customProviderUrl.clear();
    tileMap->SetZoomRange({static_cast<float>(mapZoomMin), static_cast<float>(mapZoomMax), 1.0f, 20.0f});
    // Without a usable move range the map keeps the position limits it has.
    if (mapMoveRange.canMove()) {
        tileMap->SetPositionRange(platform::TileMap::PositionRange{
            mapMoveRange.latitudeMin, mapMoveRange.longitudeMin, mapMoveRange.latitudeMax, mapMoveRange.longitudeMax});
    }
    if (auto* tileset = mapsTileSetCtrl.Get()) {
        subscriptions_.Add(tileset->OnSmoothZoomBegin.SubscribeScoped([this] { StartOperation(); }));
        subscriptions_.Add(tileset->OnSmoothZoomFinish.SubscribeScoped([this] { EndOperation(); }));
    }
    if (auto* control = tileMap->control()) {
        control->dragThreshold = kDragThresholdPixels;
        subscriptions_.Add(control->OnMapZoom.SubscribeScoped([this] { OnMapZoom(); }));
        subscriptions_.Add(control->OnMapDrag.SubscribeScoped([this] { StartOperation(); }));
        subscriptions_.Add(control->OnMapRelease.SubscribeScoped([this] { EndOperation(); }));
    }
    subscriptions_.Add(tileMap->OnAfterLateUpdate.SubscribeScoped([this] { OnMapUpdated(); }));
    coordinatesConverter = std::make_unique<MapViewCoordinatesConverter>(*tileMap);
    mapsProv = &tileMap->CustomProvider(QuvoMapProvName);
}

void TileMapController::AddMapsProvider(TileMapType mapType, const std::string& url) {
    mapsProv->AppendMapType(TileMapDefine::TypeName(mapType), url);
}

void TileMapController::ChangeProviders(TileMapType mapType) {
    // The loader is switched first, so it is already set when the map changes its type.
    if (MapTileCacheLoader* loader = cacheLoader.Get()) {
        loader->IsEnabled = mapType == loader->targetMapType;
    }
    // The id is provider and kind in lower case: Photo gives "quvo.photo".
    map()->SetMapType(
        platform::TileProvider::ToLower(std::string(QuvoMapProvName) + "." + TileMapDefine::TypeName(mapType)));
}

void TileMapController::SetZoom(float value) {
    const float old = zoom;
    if (platform::TileMap* tileMap = map()) {
        tileMap->SetFloatZoom(value);
        zoom = tileMap->floatZoom();
    }
    // The test takes the value asked for, while subscribers get the zoom the map reports back.
    if (value != old) {
        isOperationChanged = true;
        OnZoomChanged.Raise(zoom);
    }
}

platform::Vector2 TileMapController::Location() {
    const glm::dvec2 centre = map()->position();
    // Narrowing to float loses digits: near 139 neighbouring floats lie about 0.000015 apart.
    return {static_cast<float>(centre.x), static_cast<float>(centre.y)};
}

void TileMapController::SetLocation(platform::Vector2 value) {
    platform::TileMap* tileMap = map();
    // Compared as the float location the map reports: its own centre written back after a drag is no change.
    if (tileMap == nullptr || value == Location()) {
        return;
    }
    tileMap->SetPosition({value.x, value.y});
    OnLocationChanged.Raise(Location());
}

platform::Rect TileMapController::MapDisplayArea() {
    UpdateCorners();
    return coordinatesConverter->rect();
}

void TileMapController::UpdateCorners() { coordinatesConverter->UpdateCorners(_isOperation); }

void TileMapController::StartOperation() {
    // Further drag events of a running operation mark no new change.
    if (!_isOperation) {
        isOperationChanged = true;
    }
    _isOperation = true;
}

void TileMapController::EndOperation() {
    if (_isOperation) {
        isOperationChanged = true;
    }
    _isOperation = false;
}

void TileMapController::OnMapZoom() {
    SetZoom(map()->floatZoom());
    // Marked even when SetZoom() saw no difference, so a zoom event also leads to a location
    // report at the next update.
    isOperationChanged = true;
}

void TileMapController::OnMapUpdated() {
    // The corners come first, because the observers and the marker below read the converter.
    UpdateCorners();
    // A start and an end between two updates give a single report, with false.
    if (isOperationChanged) {
        OnLocationChanged.Raise(Location());
        OnOperationChanged.Raise(_isOperation);
        isOperationChanged = false;
    }
    observers_.Deliver(*coordinatesConverter);
    PlaceLocationIcon();
}

void TileMapController::PlaceLocationIcon() {
    platform::SceneObject* icon = locationIcon.Get();
    if (icon == nullptr) {
        return;
    }
    const platform::Vector2 centre = coordinatesConverter->rect().center();
    platform::Vector2 pos;
    coordinatesConverter->Convert(centre.x, centre.y, pos);
    // The converted y becomes the local z, and the icon keeps its own height.
    const float height = icon->transform().localPosition().y;
    icon->transform().SetLocalPosition({pos.x, height, pos.y});
}

}  // namespace QUVO_Base
