#pragma once

#include "layer_presentation/ICoordinateConverter.h"
#include "platform/tilemap/TileMap.h"

namespace QUVO_Base {

// The tiled map view's converter: linear in degrees between the corners it last captured, with the north-west
// corner at (0, 0), the east edge at x = -W and the south edge at y = +H of the tileset surface (W x H scene units).
// The surface size is captured with the corners, so converting a vertex asks the map nothing. The map outlives it.
class MapViewCoordinatesConverter : public ICoordinateConverter {
  public:
    explicit MapViewCoordinatesConverter(platform::TileMap& map) : map_(map) {}

    double tlx() const override { return tlx_; }
    double tly() const override { return tly_; }
    double brx() const override { return brx_; }
    double bry() const override { return bry_; }
    void SetTlx(double value) { tlx_ = value; }
    void SetTly(double value) { tly_ = value; }
    void SetBrx(double value) { brx_ = value; }
    void SetBry(double value) { bry_ = value; }

    int zoom() const override { return map_.zoom(); }
    // (0, 0) unless the map's control was its tileset control when the corners were captured.
    void Convert(double lon, double lat, platform::Vector2& pos) const override;

    // While the map is dragged or zoomed, the corners of the picture the map last drew; otherwise the view's. Also
    // captures the tileset surface's size.
    void UpdateCorners(bool isMapDrag);

  private:
    platform::TileMap& map_;
    double tlx_ = 0;
    double tly_ = 0;
    double brx_ = 0;
    double bry_ = 0;
    bool onTileset_ = false;
    double surfaceWidth_ = 0;
    double surfaceHeight_ = 0;

    void CaptureSurface();
};

}  // namespace QUVO_Base
