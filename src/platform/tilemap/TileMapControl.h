#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/math/Vector2.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/tilemap/TilePlacement.h"

namespace platform {

class TileMap;
class TilesetControl;

// How the map meets the user: it draws the tiles the map chooses and turns the pointer into map moves. A press on
// the map becomes a drag once the pointer has moved dragThreshold pixels; the map then follows the pointer, and
// OnMapDrag is raised each frame it moves. Letting go after a press raises OnMapRelease; a wheel step over the map
// zooms by one level and raises OnMapZoom. Lives on the object of the TileMap.
class TileMapControl : public Component {
  public:
    static constexpr float kDefaultDragThreshold = 5.0f;

    Event<> OnMapDrag;
    Event<> OnMapRelease;
    Event<> OnMapZoom;

    float dragThreshold = kDefaultDragThreshold;
    // The camera that shows the map; pointer positions are read through it.
    Ref<Camera> activeCamera;
    // The map pixels the control shows, at the map's fractional zoom.
    Vector2 mapPixelSize{1024.0f, 1024.0f};

    // The map pixel (from the top-left corner, y down) under a screen point, or none when the point is off the map.
    virtual std::optional<Vector2> ScreenToMapPixel(Vector2 screen) const = 0;
    virtual void DrawTiles(const std::vector<TilePlacement>& placements) = 0;
    // The mesh control, or null for another kind; cheaper than a cast in per-vertex conversions.
    virtual const TilesetControl* AsTilesetControl() const { return nullptr; }

    bool isDragging() const { return dragging_; }

  protected:
    void Update() override;
    TileMap* map() const;

  private:
    void HandlePress(Vector2 screen);
    void HandleDrag(Vector2 screen);
    void HandleWheel(Vector2 screen, float steps);

    // The press under way: where it began on the screen and on the surface, and the map centre then.
    bool pressed_ = false;
    bool dragging_ = false;
    Vector2 pressScreen_;
    Vector2 pressPixel_;
    glm::dvec2 pressCentre_{0.0};
};

}  // namespace platform
