/*
 * Draws the tiles of the map as quads on a flat surface and maps pointer positions back onto it.
 * DrawTiles takes quads from two pools, one for tiles and one for overlays, fills them from the
 * front and hides the rest. ScreenToMapPixel and Place convert in opposite directions between map
 * pixels and the object's local x-z plane, so a change to one needs the matching change in the
 * other. Update adds the smooth zoom to the pointer handling of the base class.
 */
#include "platform/tilemap/TilesetControl.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/tilemap/TileMap.h"

namespace platform {
namespace {

// Overlays lie this far above the tiles (in scene units), so they never fight the tiles for depth.
constexpr float kOverlayLift = 0.01f;

}  // namespace

void TilesetControl::SetOverlayVisible(bool visible) {
    overlayVisible_ = visible;
    if (TileMap* tileMap = map()) {
        tileMap->Redraw();
    }
}

// Casts the pointer's ray into the object's local space, where the surface is the plane y = 0, and
// scales the hit point to map pixels. The size check also keeps the divisions below from dividing
// by zero.
std::optional<Vector2> TilesetControl::ScreenToMapPixel(Vector2 screen) const {
    Camera* camera = activeCamera.Get();
    if (camera == nullptr || !camera->pixelRect().Contains(screen) || sizeInScene.x <= 0 || sizeInScene.y <= 0) {
        return std::nullopt;
    }
    const Ray ray = camera->ScreenPointToRay(Vector3(screen.x, screen.y, 0.0f));
    const Vector3 origin = transform().InverseTransformPoint(ray.origin);
    const Vector3 direction = transform().InverseTransformDirection(ray.direction);
    // A ray almost parallel to the surface has no usable hit point, and the division below would
    // blow up.
    if (std::abs(direction.y) < 1e-6f) {
        return std::nullopt;
    }
    const float distance = -origin.y / direction.y;
    const Vector3 local = origin + direction * distance;
    // East is -x, hence the sign. With sizeInScene 1024 and mapPixelSize 2048 on both axes, local
    // (-256, 0, 512) becomes pixel (512, 1024).
    const Vector2 pixel(-local.x / sizeInScene.x * mapPixelSize.x, local.z / sizeInScene.y * mapPixelSize.y);
    if (pixel.x < 0 || pixel.y < 0 || pixel.x > mapPixelSize.x || pixel.y > mapPixelSize.y) {
        return std::nullopt;
    }
    return pixel;
}

// The counters advance only when Place succeeds, so a quad that turned out to lie off the surface
// is used again for the next placement, or hidden at the end.
void TilesetControl::DrawTiles(const std::vector<TilePlacement>& placements) {
    std::size_t tiles = 0;
    std::size_t overlays = 0;
    for (const auto& placement : placements) {
        if (placement.picture && placement.picture->texture) {
            Quad& quad = QuadAt(tileQuads_, tiles, "Tile", "Unlit/Texture");
            quad.material->mainTexture = placement.picture->texture;
            tiles += Place(quad, placement.pixelRect, placement.uvRect, 0.0f) ? 1 : 0;
        }
        if (overlayVisible_ && placement.tile->overlayTexture) {
            Quad& quad = QuadAt(overlayQuads_, overlays, "Overlay", "Unlit/Transparent");
            quad.material->mainTexture = placement.tile->overlayTexture;
            quad.material->color = Color(1.0f, 1.0f, 1.0f, placement.tile->overlayAlpha);
            overlays += Place(quad, placement.pixelRect, Rect(0, 0, 1, 1), kOverlayLift) ? 1 : 0;
        }
    }
    HideFrom(tileQuads_, tiles);
    HideFrom(overlayQuads_, overlays);
}

// Returns the pooled quad at index, or builds one when the pool is too short or the quad's scene
// object is gone. The index may be at most the pool's size, since a new quad is appended at the
// end. The reference holds only until the pool grows again.
TilesetControl::Quad& TilesetControl::QuadAt(std::vector<Quad>& pool, std::size_t index, const char* name,
                                             const char* shader) {
    if (index < pool.size() && pool[index].object) {
        return pool[index];
    }
    SceneObject& object = sceneObject().scene().CreateObject(name, &transform());
    object.SetLayer(sceneObject().layer());
    Quad quad{object, std::make_shared<Mesh>(), Material::Create(shader)};
    object.AddComponent<MeshFilter>().mesh = quad.mesh;
    object.AddComponent<MeshRenderer>().material = quad.material;
    if (index < pool.size()) {
        pool[index] = std::move(quad);
    } else {
        pool.push_back(std::move(quad));
    }
    return pool[index];
}

// Cuts the tile to the surface and trims its uv range by the same share. A tile 256 pixels wide at
// x = -56 is drawn from 0 to 200, with u running from 56 / 256 = 0.21875 to 1.
bool TilesetControl::Place(Quad& quad, Rect pixelRect, Rect uvRect, float lift) const {
    const float x0 = std::max(pixelRect.xMin(), 0.0f);
    const float x1 = std::min(pixelRect.xMax(), mapPixelSize.x);
    const float y0 = std::max(pixelRect.yMin(), 0.0f);
    const float y1 = std::min(pixelRect.yMax(), mapPixelSize.y);
    if (x1 <= x0 || y1 <= y0 || pixelRect.width <= 0 || pixelRect.height <= 0) {
        return false;
    }
    const auto u = [&](float px) { return uvRect.xMin() + (px - pixelRect.x) / pixelRect.width * uvRect.width; };
    // Pictures are stored bottom row first: the tile's top edge is the top of its uv rectangle.
    const auto v = [&](float py) { return uvRect.yMax() - (py - pixelRect.y) / pixelRect.height * uvRect.height; };
    const float sx = sizeInScene.x / mapPixelSize.x;
    const float sy = sizeInScene.y / mapPixelSize.y;
    const auto at = [&](float px, float py) { return Vector3(-px * sx, lift, py * sy); };
    quad.mesh->Clear();
    // Corners go north-west, north-east, south-east, south-west; the uv list must keep this order.
    quad.mesh->SetVertices({at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)});
    quad.mesh->SetUV({{u(x0), v(y0)}, {u(x1), v(y0)}, {u(x1), v(y1)}, {u(x0), v(y1)}});
    quad.mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    quad.object->SetActive(true);
    return true;
}

// Surplus quads are only switched off, so that a later frame can take them up again without
// creating objects.
void TilesetControl::HideFrom(std::vector<Quad>& pool, std::size_t first) {
    for (std::size_t i = first; i < pool.size(); ++i) {
        if (pool[i].object) {
            pool[i].object->SetActive(false);
        }
    }
}

void TilesetControl::Update() {
    // The base runs first, so a wheel step in the frame of the secondary press is already part of
    // the smooth zoom's start value.
    TileMapControl::Update();
    UpdateSmoothZoom();
}

void TilesetControl::UpdateSmoothZoom() {
    const Input& input = engine().input();
    TileMap* tileMap = map();
    if (tileMap == nullptr) {
        return;
    }
    const Vector2 screen = input.mousePosition();
    // Only the press has to be on the map; the gesture goes on when the pointer leaves it, and
    // ends wherever the button is released.
    if (input.GetMouseButtonDown(1) && ScreenToMapPixel(screen)) {
        smoothZooming_ = true;
        smoothStartY_ = screen.y;
        smoothStartZoom_ = tileMap->floatZoom();
        OnSmoothZoomBegin.Raise();
    } else if (smoothZooming_ && input.GetMouseButton(1)) {
        // Reckoned from the start of the gesture: from zoom 5, a screen y grown by 150 pixels
        // gives 6.5. A wheel step made meanwhile is therefore overridden.
        const float wanted = smoothStartZoom_ + (screen.y - smoothStartY_) / kSmoothZoomPixelsPerLevel;
        if (wanted != tileMap->floatZoom()) {
            tileMap->SetFloatZoom(wanted);
            OnMapZoom.Raise();
        }
    }
    if (smoothZooming_ && input.GetMouseButtonUp(1)) {
        smoothZooming_ = false;
        OnSmoothZoomFinish.Raise();
    }
}

void TilesetControl::Dump(nlohmann::json& out) const {
    TileMapControl::Dump(out);
    out["sizeInScene"] = {sizeInScene.x, sizeInScene.y};
    out["mapPixelSize"] = {mapPixelSize.x, mapPixelSize.y};
    out["overlayVisible"] = overlayVisible_;
}

}  // namespace platform
