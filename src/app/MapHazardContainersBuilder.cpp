#include "app/MapHazardContainersBuilder.h"

#include "app/IconCanvasBuilder.h"
#include "app/PanelStyle.h"
#include "base_map/HazardTileMapAreaContainer.h"
#include "base_map/MapWindowBuilder.h"
#include "base_map/TilesetMapTilerOverlayWWW.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/Transform.h"

namespace QUVO_Base {
namespace {

using platform::Color;
using platform::Scene;
using platform::SceneObject;
using platform::Vector3;

// Heights above the tiles (0) and their overlay, below the viewpoint marker (1).
constexpr float kAreaLift = 0.5f;
constexpr float kLineLift = 0.8f;
// Far from the map, so that nothing of the map stands between the icon camera and its canvas.
constexpr Vector3 kIconCameraPosition{0.0f, -20000.0f, 0.0f};

HazardTileMapAreaContainer& BuildAreaContainer(Scene& scene, SceneObject& tileMap) {
    auto& object = scene.CreateObject("HazardAreaContainer", &tileMap.transform());
    object.SetActive(false);
    object.SetLayer(MapWindowBuilder::kMapLayer);
    object.transform().SetLocalPosition({0.0f, kAreaLift, 0.0f});
    auto& overlay = object.AddComponent<TilesetMapTilerOverlayWWW>();
    overlay.mapsTileSetCtrl = tileMap.GetComponent<platform::TilesetControl>();
    // No overlay until an area layer with tiles comes.
    overlay.providerURL.clear();
    auto& container = object.AddComponent<HazardTileMapAreaContainer>();
    container.tilesetMapTilerOverlay = &overlay;
    object.SetActive(true);
    return container;
}

platform::LineRenderer& AddLine(Scene& scene, SceneObject& parent, const char* name, float lift, Color color) {
    auto& object = scene.CreateObject(name, &parent.transform());
    object.SetLayer(MapWindowBuilder::kMapLayer);
    object.transform().SetLocalPosition({0.0f, lift, 0.0f});
    auto& line = object.AddComponent<platform::LineRenderer>();
    line.SetColor(color);
    return line;
}

// The line lies on the map surface; its inner line a little above the outline, so it is drawn over it.
LineSegmentToSelectedIcon& BuildDirectionLine(Scene& scene, SceneObject& tileMap) {
    auto& object = scene.CreateObject("LineSegmentToSelectedIcon", &tileMap.transform());
    object.SetActive(false);
    object.SetLayer(MapWindowBuilder::kMapLayer);
    object.transform().SetLocalPosition({0.0f, kLineLift, 0.0f});
    auto& segment = object.AddComponent<LineSegmentToSelectedIcon>();
    segment.outLine = &AddLine(scene, object, "OutLine", 0.0f, Color::white());
    segment.line = &AddLine(scene, object, "Line", 0.05f, PanelStyle::kAccent);
    segment.lineWidth = 3.0f;
    segment.outlineWidth = 7.0f;
    object.SetActive(true);
    return segment;
}

// As one of the map window's other cameras the icon camera also takes the map camera's size, so one canvas unit is
// one pixel.
HazardIconContainer& BuildIconContainer(Scene& scene, MapWindow& mapWindow, SceneObject& tileMap,
                                        const std::shared_ptr<platform::IWebRequestService>& web) {
    auto& container = IconCanvasBuilder::Build(
        scene, mapWindow,
        {kIconCameraPosition, MapHazardContainersBuilder::kIconLayer, mapWindow.windowCamera->depth + 0.5f},
        *mapWindow.windowCamera, tileMap.transform(), web);
    container.lineSegmentToSelectedIcon = &BuildDirectionLine(scene, tileMap);
    return container;
}

}  // namespace

void MapHazardContainersBuilder::Build(Scene& scene, MapWindow& mapWindow,
                                       const std::shared_ptr<platform::IWebRequestService>& web) {
    SceneObject& tileMap = mapWindow.tileMapCtrl->sceneObject();
    mapWindow.hazardAreaContainer = &BuildAreaContainer(scene, tileMap);
    mapWindow.hazardIconContainer = &BuildIconContainer(scene, mapWindow, tileMap, web);
}

}  // namespace QUVO_Base
