#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Event.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/tilemap/TileMapControl.h"

namespace platform {

// The tileset (mesh) control: draws the map as a surface of sizeInScene scene units in the object's x-z plane,
// from the north-west corner at the origin towards -x (east) and +z (south), one textured quad per tile and one
// translucent quad above it for the tile's overlay. A drag with the secondary button up or down is the desktop's
// pinch: a smooth zoom between OnSmoothZoomBegin and OnSmoothZoomFinish.
class TilesetControl : public TileMapControl {
  public:
    // Map pixels of vertical pointer travel per zoom level during a smooth zoom.
    static constexpr float kSmoothZoomPixelsPerLevel = 100.0f;

    Event<> OnSmoothZoomBegin;
    Event<> OnSmoothZoomFinish;

    Vector2 sizeInScene{1024.0f, 1024.0f};

    const TilesetControl* AsTilesetControl() const override { return this; }

    // Whether the overlay layer of the tiles is drawn.
    bool overlayVisible() const { return overlayVisible_; }
    void SetOverlayVisible(bool visible);

    std::optional<Vector2> ScreenToMapPixel(Vector2 screen) const override;
    void DrawTiles(const std::vector<TilePlacement>& placements) override;

    void Dump(nlohmann::json& out) const override;

  protected:
    void Update() override;

  private:
    struct Quad {
        Ref<SceneObject> object;
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
    };

    void UpdateSmoothZoom();
    Quad& QuadAt(std::vector<Quad>& pool, std::size_t index, const char* name, const char* shader);
    // False when the placement lies outside the surface.
    bool Place(Quad& quad, Rect pixelRect, Rect uvRect, float lift) const;
    static void HideFrom(std::vector<Quad>& pool, std::size_t first);

    std::vector<Quad> tileQuads_;
    std::vector<Quad> overlayQuads_;
    bool overlayVisible_ = true;
    bool smoothZooming_ = false;
    float smoothStartY_ = 0;
    float smoothStartZoom_ = 0;
};

}  // namespace platform
