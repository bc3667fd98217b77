/*
 * Turns a centre position and a fractional zoom into placed tile pictures, once per frame. Setters
 * clamp their input and mark the map dirty only on a real change. The late update sets the tile
 * clock, completes downloads, works out the visible tiles, starts what they queued and draws if
 * dirty, then drops unused tiles. View geometry is computed in tile pixels of the whole zoom
 * level, and a scale factor converts these to pixels on the map.
 */
#include "platform/tilemap/TileMap.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/tilemap/TileMath.h"

namespace platform {
namespace {

Ref<TileMap> currentMap;
// Parents this many levels up may stand in for a tile that is still loading.
constexpr int kStandInLevels = 4;

}  // namespace

TileMap* TileMap::instance() { return currentMap.Get(); }

void TileMap::Awake() {
    // The first map to awake becomes the current one; later maps work but do not replace it.
    if (!currentMap) {
        currentMap = Ref<TileMap>(this);
    }
    tileChanged_ = tileManager_.OnTileChanged.Subscribe([this] { Redraw(); });
}

void TileMap::OnDestroy() {
    // Unsubscribed first, so dropping tiles and downloads cannot call Redraw on a map that is
    // going away.
    tileManager_.OnTileChanged.Unsubscribe(tileChanged_);
    tileManager_.Clear();
    downloader_.CancelAll();
    if (currentMap.Get() == this) {
        currentMap = nullptr;
    }
}

void TileMap::SetPosition(glm::dvec2 lonLat) {
    lonLat.y = std::clamp(lonLat.y, -TileMath::kMaxLatitude, TileMath::kMaxLatitude);
    // Wraps into -180 to 180, so 190 becomes -170. The position range is applied afterwards and
    // must therefore use wrapped longitudes.
    lonLat.x = std::remainder(lonLat.x, 360.0);
    if (positionRange_) {
        lonLat.x = std::clamp(lonLat.x, positionRange_->minLongitude, positionRange_->maxLongitude);
        lonLat.y = std::clamp(lonLat.y, positionRange_->minLatitude, positionRange_->maxLatitude);
    }
    if (lonLat != position_) {
        position_ = lonLat;
        dirty_ = true;
    }
}

glm::dvec2 TileMap::OffsetByPixels(glm::dvec2 from, Vector2 pixels) const {
    const int z = zoom();
    const glm::dvec2 tile = TileMath::LonLatToTile(from, z);
    // Map pixels become a fraction of a tile: at scale 1, a move of kTileSize pixels is exactly
    // one tile.
    const glm::dvec2 offset = glm::dvec2(pixels.x, pixels.y) / (Scale() * TileMath::kTileSize);
    return TileMath::TileToLonLat(tile + offset, z);
}

int TileMap::zoom() const { return static_cast<int>(std::floor(floatZoom_)); }

float TileMap::ClampZoom(float zoom) const {
    const float low = std::max(zoomRange_.min, zoomRange_.lowerLimit);
    const float high = std::min(zoomRange_.max, zoomRange_.upperLimit);
    // std::clamp needs ordered bounds. If the limits cross, as with a low of 5 and a high of 4,
    // both bounds become 5 and the lower one wins.
    return std::clamp(zoom, low, std::max(low, high));
}

void TileMap::SetFloatZoom(float zoom) {
    const float clamped = ClampZoom(zoom);
    if (clamped != floatZoom_) {
        floatZoom_ = clamped;
        dirty_ = true;
    }
}

void TileMap::SetZoomRange(ZoomRange range) {
    zoomRange_ = range;
    // Applies the new limits to the current zoom at once; a zoom already inside them causes no
    // redraw.
    SetFloatZoom(floatZoom_);
}

void TileMap::SetPositionRange(std::optional<PositionRange> range) {
    positionRange_ = range;
    SetPosition(position_);
}

// From 1 up to just below 2: zoom 3.5 draws the tiles of level 3 enlarged by 2^0.5, about 1.41.
double TileMap::Scale() const { return std::exp2(static_cast<double>(floatZoom_) - zoom()); }

glm::dvec2 TileMap::TopLeftTilePixel() const {
    const TileMapControl* mapControl = control();
    const Vector2 size = mapControl ? mapControl->mapPixelSize : Vector2::zero();
    const glm::dvec2 centre = TileMath::LonLatToTile(position_, zoom()) * double(TileMath::kTileSize);
    // Half the map's size, converted to unscaled tile pixels: a map 800 wide at scale 1 starts 400
    // left of the centre. The result may be negative near the world's edge. Without a control the
    // size is zero and this is the centre itself.
    return centre - glm::dvec2(size.x, size.y) / (2.0 * Scale());
}

glm::dvec2 TileMap::ViewCorner(Vector2 mapPixel) const {
    const glm::dvec2 tilePixel = TopLeftTilePixel() + glm::dvec2(mapPixel.x, mapPixel.y) / Scale();
    return TileMath::TileToLonLat(tilePixel / double(TileMath::kTileSize), zoom());
}

glm::dvec2 TileMap::topLeftPosition() const { return ViewCorner(Vector2::zero()); }

glm::dvec2 TileMap::bottomRightPosition() const {
    const TileMapControl* mapControl = control();
    return ViewCorner(mapControl ? mapControl->mapPixelSize : Vector2::zero());
}

TileMapControl* TileMap::control() const { return sceneObject().GetComponent<TileMapControl>(); }

TileProvider& TileMap::CustomProvider(const std::string& id) {
    for (const auto& provider : providers_) {
        if (provider->id() == id) {
            return *provider;
        }
    }
    // Providers are held by pointer, so references returned earlier stay valid when the list
    // grows.
    return *providers_.emplace_back(std::make_unique<TileProvider>(id));
}

void TileMap::SetMapType(std::string_view fullName) {
    for (const auto& provider : providers_) {
        if (const auto* type = provider->FindMapType(fullName)) {
            // The same name with a changed template also counts as a new type. Tile keys hold no
            // map type, so without clearing, pictures from the old address would be reused.
            if (mapType_ != fullName || mapTypeUrl_ != type->urlTemplate) {
                mapType_ = std::string(fullName);
                mapTypeUrl_ = type->urlTemplate;
                tileManager_.Clear();
                dirty_ = true;
            }
            return;
        }
    }
    // Thrown before anything is changed, so the previous map type stays in use.
    throw ArgumentException("unknown map type: " + std::string(fullName));
}

std::string TileMap::UrlTemplate() const { return mapType_.empty() ? customProviderUrl : mapTypeUrl_; }

void TileMap::LateUpdate() {
    tileManager_.BeginFrame(engine().time().time, engine().time().frameCount);
    downloader_.Update();
    // Runs even when nothing is dirty: it stamps the visible tiles as used, without which
    // DropUnused could remove them, and it lets due retries start.
    auto placements = PlaceTiles();
    // The second update starts what PlaceTiles has just queued, instead of leaving it for the next
    // frame.
    downloader_.Update();
    if (dirty_) {
        // Cleared before drawing, so a change made while drawing is kept for the next frame.
        dirty_ = false;
        if (TileMapControl* mapControl = control()) {
            mapControl->DrawTiles(placements);
        }
        const glm::dvec2 topLeft = topLeftPosition();
        const glm::dvec2 bottomRight = bottomRightPosition();
        bufferCorners_ = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    }
    tileManager_.DropUnused();
    OnAfterLateUpdate.Raise();
}

std::vector<TilePlacement> TileMap::PlaceTiles() {
    std::vector<TilePlacement> placements;
    const TileMapControl* mapControl = control();
    const std::string urlTemplate = UrlTemplate();
    if (mapControl == nullptr || urlTemplate.empty()) {
        return placements;
    }
    const int z = zoom();
    const double scale = Scale();
    const glm::dvec2 topLeft = TopLeftTilePixel();
    const glm::dvec2 bottomRight = topLeft + glm::dvec2(mapControl->mapPixelSize.x, mapControl->mapPixelSize.y) / scale;
    const int size = TileMath::kTileSize;
    const int lastRow = TileMath::TileCount(z) - 1;
    const int y0 = std::max(0, static_cast<int>(std::floor(topLeft.y / size)));
    // An edge exactly on a tile border adds no row: 3.0 gives row 2 as the last, 3.2 gives row 3.
    // Rows are cut at the poles, while columns may run past the world's edge.
    const int y1 = std::min(lastRow, static_cast<int>(std::ceil(bottomRight.y / size)) - 1);
    const int x0 = static_cast<int>(std::floor(topLeft.x / size));
    const int x1 = static_cast<int>(std::ceil(bottomRight.x / size)) - 1;
    std::lock_guard guard(tileManager_.lock());
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            TilePlacement placement;
            // The lookup uses the wrapped column and the rectangle below the unwrapped one, so a
            // wide view can show one tile in several places.
            placement.tile = tileManager_.Require(z, TileMath::WrapColumn(x, z), y, urlTemplate);
            const glm::dvec2 origin = (glm::dvec2(x, y) * double(size) - topLeft) * scale;
            placement.pixelRect = Rect(static_cast<float>(origin.x), static_cast<float>(origin.y),
                                       static_cast<float>(size * scale), static_cast<float>(size * scale));
            StandIn(placement);
            placements.push_back(std::move(placement));
        }
    }
    return placements;
}

void TileMap::StandIn(TilePlacement& placement) {
    const MapTile& tile = *placement.tile;
    if (tile.status == TileStatus::Loaded) {
        placement.picture = placement.tile;
        return;
    }
    // Tries the nearest parent first, for the sharpest picture, and stops at level 0. If none is
    // loaded, the placement's picture is left unset.
    for (int up = 1; up <= kStandInLevels && up <= tile.zoom(); ++up) {
        auto parent = tileManager_.Find(tile.zoom() - up, tile.x() >> up, tile.y() >> up);
        if (parent && parent->status == TileStatus::Loaded) {
            const float part = 1.0f / static_cast<float>(1 << up);
            const int column = tile.x() - ((tile.x() >> up) << up);
            const int row = tile.y() - ((tile.y() >> up) << up);
            // Rows count from the top, texture coordinates from the bottom.
            placement.uvRect = Rect(column * part, 1.0f - (row + 1) * part, part, part);
            // Without this the parent could be dropped at the end of the frame while its picture
            // is still on show.
            tileManager_.Touch(*parent);
            placement.picture = std::move(parent);
            return;
        }
    }
}

void TileMap::Dump(nlohmann::json& out) const {
    Component::Dump(out);
    out["position"] = {position_.x, position_.y};
    out["zoom"] = floatZoom_;
    out["mapType"] = mapType_;
    // Counts all tiles held in memory, including those out of view.
    out["tiles"] = tileManager_.tiles().size();
}

}  // namespace platform
