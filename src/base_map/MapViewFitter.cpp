/*
 * Each frame compares the camera's pixel rectangle with the last size applied; a change resizes
 * the tileset, re-aims the camera, redraws the tiles and then has the controller refresh its
 * coordinates, in that order.
 */
#include "base_map/MapViewFitter.h"

#include "base_map/TileMapController.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/tilemap/TileMap.h"
#include "platform/tilemap/TilesetControl.h"

namespace QUVO_Base {

void MapViewFitter::Update() {
    platform::Camera* camera = mapCamera.Get();
    auto* tileset = sceneObject().GetComponent<platform::TilesetControl>();
    if (camera == nullptr || tileset == nullptr) {
        return;
    }
    const platform::Rect pixels = camera->pixelRect();
    if (pixels.width <= 0 || pixels.height <= 0 || (pixels.width == width_ && pixels.height == height_)) {
        return;
    }
    width_ = pixels.width;
    height_ = pixels.height;
    tileset->mapPixelSize = {width_, height_};
    tileset->sizeInScene = {width_, height_};
    camera->orthographic = true;
    camera->orthographicSize = height_ / 2;
    // The surface runs from its origin towards -x and +z: at 800 by 600 pixels its middle is local
    // (-400, 0, 300), and the orthographic size is 300.
    const platform::Vector3 middle = transform().TransformPoint({-width_ / 2, 0.0f, height_ / 2});
    camera->transform().SetPosition(middle + platform::Vector3(0.0f, kCameraHeight, 0.0f));
    // The view is vertical, so it needs an up direction that is not vertical too: local -z, which
    // is north.
    camera->transform().LookAt(middle, transform().TransformDirection({0.0f, 0.0f, -1.0f}));
    if (auto* tileMap = sceneObject().GetComponent<platform::TileMap>()) {
        tileMap->Redraw();
    }
    // The same place now lies elsewhere in the scene: what is drawn on the map moves with the new converter.
    if (auto* controller = sceneObject().GetComponent<TileMapController>()) {
        controller->RefreshCoordinateRequest();
    }
}

}  // namespace QUVO_Base
