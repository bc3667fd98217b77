#include "app/MapLayerSceneBuilder.h"

#include "app/IconCanvasBuilder.h"
#include "app/MenuBarSceneBuilder.h"
#include "app/SceneUiBuilder.h"
#include "base_map/HazardTileMapAreaContainer.h"
#include "base_map/MapWindowBuilder.h"
#include "base_map/TilesetMapTilerOverlayWWW.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/ProportionFitter.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectTransform.h"

namespace QUVO_Base {
namespace {

using platform::Color;
using platform::Scene;
using platform::SceneObject;
using platform::TextAnchor;
using platform::Vector2;
using platform::Vector3;

constexpr Color kInk{0.13f, 0.16f, 0.2f, 1.0f};
constexpr Color kAccent{0.16f, 0.42f, 0.75f, 1.0f};
// Heights above the tiles (0) and their overlay, below the viewpoint marker (1).
constexpr float kAreaLift = 0.5f;
constexpr float kLineLift = 0.8f;
constexpr float kLegendHeight = 140.0f;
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
    segment.line = &AddLine(scene, object, "Line", 0.05f, kAccent);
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
        scene, mapWindow, {kIconCameraPosition, MapLayerSceneBuilder::kIconLayer, mapWindow.windowCamera->depth + 0.5f},
        *mapWindow.windowCamera, tileMap.transform(), web);
    container.lineSegmentToSelectedIcon = &BuildDirectionLine(scene, tileMap);
    return container;
}

// Lower left, as high as kLegendHeight and as wide as its picture's proportions make it.
HazardLegendController& BuildLegend(Scene& scene, platform::Canvas& screenCanvas,
                                    const std::shared_ptr<platform::IWebRequestService>& web) {
    auto& rect = platform::RectTransform::Create(scene, "HazardLegend", &screenCanvas.transform());
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({0.0f, 0.0f});
    rect.SetPivot({0.0f, 0.0f});
    rect.SetSizeDelta({kLegendHeight, kLegendHeight});
    rect.SetAnchoredPosition({16.0f, 16.0f});
    auto& image = rect.sceneObject().AddComponent<platform::RawImage>();
    image.raycastTarget = false;
    rect.sceneObject().AddComponent<platform::ProportionFitter>().aspectMode =
        platform::ProportionFitter::AspectMode::HeightControlsWidth;
    auto& legend = rect.sceneObject().AddComponent<HazardLegendController>();
    legend.webRequests = web;
    return legend;
}

// Bottom centre, just above the menu bar and the map's credit line at any window size: the map fills the screen, so
// both follow its height. The name (tappable), the distance with its arrow and the info button. Hidden until a facility is selected.
IconNamePanel& BuildIconNamePanel(Scene& scene, platform::Canvas& screenCanvas) {
    constexpr float bottom = MapWindowBuilder::kCreditLineHeight + 0.01f + MenuBarSceneBuilder::kHeightFraction;
    SceneUiBuilder ui(scene);
    auto& background = ui.Panel("IconNamePanel", screenCanvas.transform(), {{0.25f, bottom}, {0.75f, bottom + 0.12f}},
                                Color(1.0f, 1.0f, 1.0f, 0.9f));
    SceneObject& object = background.sceneObject();
    object.SetActive(false);
    auto& name = ui.Label("Name", object.transform(), {{0.03f, 0.0f}, {0.62f, 1.0f}}, 22, TextAnchor::MiddleLeft, kInk);
    name.raycastTarget = true;
    auto& distance =
        ui.Label("Distance", object.transform(), {{0.62f, 0.0f}, {0.84f, 1.0f}}, 20, TextAnchor::MiddleRight, kInk);
    auto& info = ui.TextButton("InfoButton", object.transform(), {{0.86f, 0.15f}, {0.98f, 0.85f}}, kAccent);
    SceneUiBuilder::ButtonLabel(info).text = std::string(1, 'i');
    auto& panel = object.AddComponent<IconNamePanel>();
    panel.txtName = &name;
    panel.txtDistance = &distance;
    panel.btnInfo = &info;
    return panel;
}

}  // namespace

MapLayerBinding& MapLayerSceneBuilder::Build(Scene& scene, MapWindow& mapWindow, platform::Canvas& screenCanvas,
                                             const std::shared_ptr<platform::IWebRequestService>& web) {
    SceneObject& tileMap = mapWindow.tileMapCtrl->sceneObject();
    auto& binding = scene.CreateObject("MapLayerBinding").AddComponent<MapLayerBinding>();
    binding.mapWindow = &mapWindow;
    binding.areaContainer = &BuildAreaContainer(scene, tileMap);
    binding.iconContainer = &BuildIconContainer(scene, mapWindow, tileMap, web);
    binding.legendCtrl = &BuildLegend(scene, screenCanvas, web);
    binding.iconNamePanel = &BuildIconNamePanel(scene, screenCanvas);
    return binding;
}

}  // namespace QUVO_Base
