/*
 * Maps longitude and latitude to scene positions by linear interpolation between two stored
 * corners. Convert() reads stored values only, so UpdateCorners() has to run again after the map
 * moves.
 */
#include "layer_presentation/MapViewCoordinatesConverter.h"

#include "platform/tilemap/TilesetControl.h"

namespace QUVO_Base {

void MapViewCoordinatesConverter::Convert(double lon, double lat, platform::Vector2& pos) const {
    if (!onTileset_) {
        pos = platform::Vector2::zero();
        return;
    }
    // With tlx_ 139, brx_ 141 and a width of 200, longitude 140 gives -(1 * 0.5 * 200) = -100.
    pos.x = static_cast<float>(-((lon - tlx_) * (1 / (brx_ - tlx_)) * surfaceWidth_));
    pos.y = static_cast<float>((lat - tly_) * (1 / (bry_ - tly_)) * surfaceHeight_);
}

void MapViewCoordinatesConverter::CaptureSurface() {
    const auto* control = map_.control();
    const auto* tileset = control != nullptr ? control->AsTilesetControl() : nullptr;
    onTileset_ = tileset != nullptr;
    surfaceWidth_ = onTileset_ ? tileset->sizeInScene.x : 0.0;
    surfaceHeight_ = onTileset_ ? tileset->sizeInScene.y : 0.0;
}

void MapViewCoordinatesConverter::UpdateCorners(bool isMapDrag) {
    // The size is taken for either corner source, so that corners and surface belong to the same
    // moment.
    CaptureSurface();
    if (isMapDrag) {
        const auto corners = map_.bufferCorners();
        tlx_ = corners[0];
        tly_ = corners[1];
        brx_ = corners[2];
        bry_ = corners[3];
        return;
    }
    const glm::dvec2 topLeft = map_.topLeftPosition();
    const glm::dvec2 bottomRight = map_.bottomRightPosition();
    tlx_ = topLeft.x;
    tly_ = topLeft.y;
    brx_ = bottomRight.x;
    bry_ = bottomRight.y;
}

}  // namespace QUVO_Base
