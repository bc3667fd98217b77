#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/math/Vector2.h"
#include "platform/engine/Component.h"
#include "platform/tilemap/TileDownloader.h"
#include "platform/tilemap/TileManager.h"
#include "platform/tilemap/TileMapControl.h"
#include "platform/tilemap/TilePlacement.h"
#include "platform/tilemap/TileProvider.h"

namespace platform {

// The slippy map: a centre, a fractional zoom within its range, the selected map type and the tiles that show
// them through the control on the same object. Positions are (longitude, latitude) in degrees. Each frame, after
// all updates, it loads and draws the tiles of the view, then raises OnAfterLateUpdate.
class TileMap : public Component {
  public:
    struct ZoomRange {
        float min = 1;
        float max = 20;
        float lowerLimit = 1;
        float upperLimit = 20;
    };
    // The centre stays inside this rectangle.
    struct PositionRange {
        double minLatitude = 0;
        double minLongitude = 0;
        double maxLatitude = 0;
        double maxLongitude = 0;
    };

    // The map of the scene: the first one woken that is still alive.
    static TileMap* instance();

    Event<> OnAfterLateUpdate;
    // Tiles from this URL template when no map type is selected.
    std::string customProviderUrl;

    glm::dvec2 position() const { return position_; }
    // Latitudes beyond the Mercator limit and centres outside the position range are clamped.
    void SetPosition(glm::dvec2 lonLat);
    // The position moved by map pixels at the current zoom (x east, y south).
    glm::dvec2 OffsetByPixels(glm::dvec2 from, Vector2 pixels) const;

    int zoom() const;
    float floatZoom() const { return floatZoom_; }
    // Clamped to the zoom range.
    void SetFloatZoom(float zoom);
    const ZoomRange& zoomRange() const { return zoomRange_; }
    void SetZoomRange(ZoomRange range);
    const std::optional<PositionRange>& positionRange() const { return positionRange_; }
    void SetPositionRange(std::optional<PositionRange> range);

    // The geographic corners of the view now, and of the picture the map drew last (tlx, tly, brx, bry).
    glm::dvec2 topLeftPosition() const;
    glm::dvec2 bottomRightPosition() const;
    std::array<double, 4> bufferCorners() const { return bufferCorners_; }

    TileMapControl* control() const;

    // The provider with this id, created empty the first time.
    TileProvider& CustomProvider(const std::string& id);
    // Selects "<provider id>.<map type title>" in any case; throws ArgumentException for an unknown name. A new map
    // type drops every tile.
    void SetMapType(std::string_view fullName);
    const std::string& mapType() const { return mapType_; }

    TileManager& tileManager() { return tileManager_; }
    TileDownloader& downloader() { return downloader_; }

    // Draws again at the end of this frame.
    void Redraw() { dirty_ = true; }

    void Dump(nlohmann::json& out) const override;

  protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    std::string UrlTemplate() const;
    // The view's top-left corner in tile pixels at the integer zoom, and how much a tile pixel is enlarged.
    glm::dvec2 TopLeftTilePixel() const;
    double Scale() const;
    glm::dvec2 ViewCorner(Vector2 mapPixel) const;
    std::vector<TilePlacement> PlaceTiles();
    void StandIn(TilePlacement& placement);
    float ClampZoom(float zoom) const;

    glm::dvec2 position_{0.0};
    float floatZoom_ = 1;
    ZoomRange zoomRange_;
    std::optional<PositionRange> positionRange_;
    std::array<double, 4> bufferCorners_{};
    std::vector<std::unique_ptr<TileProvider>> providers_;
    std::string mapType_;
    std::string mapTypeUrl_;
    // Declared before the tile manager, which cancels its requests when it goes.
    TileDownloader downloader_;
    TileManager tileManager_{downloader_};
    EventToken tileChanged_;
    bool dirty_ = true;
};

}  // namespace platform
