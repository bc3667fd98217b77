/*
 * Assembles two object trees, the tile map and the window, and ties them together by references.
 * The map tree comes first, because the window needs its controller and the offline note needs the
 * controller's cache loader. The window tree then supplies the camera, which is handed back to the
 * tileset and the fitter. Clicks in the overlay go to the window through callbacks that hold it by
 * reference; the widgets are its descendants. Whatever the map camera is to draw must be put on
 * kMapLayer.
 */
#include "base_map/MapWindowBuilder.h"

#include "base_map/MapTileCacheLoader.h"
#include "base_map/MapViewFitter.h"
#include "base_map/OfflineMapNote.h"
#include "localisation/LocalizeText.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventTrigger.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace QUVO_Base {
namespace {

using platform::Vector2;
using platform::Vector3;

const platform::Color kPaper(0.93f, 0.93f, 0.91f, 1.0f);
const platform::Color kInk(0.15f, 0.15f, 0.15f, 1.0f);
const platform::Color kMarker(0.85f, 0.1f, 0.1f, 1.0f);
constexpr float kMarkerLift = 1.0f;

// With no size delta and no offset the rectangle covers exactly the span between its anchors,
// given as shares of the parent, so the layout scales with the parent.
platform::RectTransform& AddRect(platform::SceneObject& object, Vector2 anchorMin, Vector2 anchorMax) {
    auto& rect = object.AddComponent<platform::RectTransform>();
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    rect.SetSizeDelta(Vector2::zero());
    rect.SetAnchoredPosition(Vector2::zero());
    return rect;
}

platform::Text& AddLabel(platform::Scene& scene, platform::Transform& parent, const char* name, Vector2 anchorMin,
                         Vector2 anchorMax, int fontSize, platform::TextAnchor alignment) {
    auto& object = scene.CreateObject(name, &parent);
    object.SetLayer(MapWindowBuilder::kMapLayer);
    AddRect(object, anchorMin, anchorMax);
    auto& text = object.AddComponent<platform::Text>();
    text.fontSize = fontSize;
    text.alignment = alignment;
    text.color = kInk;
    return text;
}

platform::Button& AddZoomButton(platform::Scene& scene, platform::Transform& parent, const char* name,
                                const char* label, float bottom) {
    auto& object = scene.CreateObject(name, &parent);
    object.SetLayer(MapWindowBuilder::kMapLayer);
    // The button is 0.09 of the canvas high: bottoms of 0.2 and 0.1 give 0.2 to 0.29 and 0.1 to
    // 0.19, which leaves a gap between the two and keeps both above the credit line, which ends at
    // 0.05.
    AddRect(object, {0.88f, bottom}, {0.97f, bottom + 0.09f});
    auto& image = object.AddComponent<platform::Image>();
    image.color = platform::Color(1.0f, 1.0f, 1.0f, 0.9f);
    auto& button = object.AddComponent<platform::Button>();
    button.targetGraphic = &image;
    AddLabel(scene, object.transform(), "Label", {0, 0}, {1, 1}, 28, platform::TextAnchor::MiddleCenter).text = label;
    return button;
}

// An arrow pointing north (towards -z on the map surface), drawn just above the tiles.
platform::SceneObject& BuildLocationIcon(platform::Scene& scene, platform::Transform& map) {
    auto& icon = scene.CreateObject("LocationIcon", &map);
    icon.SetLayer(MapWindowBuilder::kMapLayer);
    icon.transform().SetLocalPosition({0.0f, kMarkerLift, 0.0f});
    auto mesh = std::make_shared<platform::Mesh>();
    // Tip, right tail, notch and left tail lie around the local origin, the point the marker turns
    // about. At one unit per pixel the arrow is 18 pixels wide and 24 long.
    mesh->SetVertices({{0.0f, 0.0f, -14.0f}, {9.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 5.0f}, {-9.0f, 0.0f, 10.0f}});
    // The halves share the edge from tip to notch and are wound the same way round; reordering
    // just one would make them face opposite sides.
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    icon.AddComponent<platform::MeshFilter>().mesh = mesh;
    auto& renderer = icon.AddComponent<platform::MeshRenderer>();
    renderer.material = platform::Material::Create("Unlit/Color");
    renderer.material->color = kMarker;
    return icon;
}

platform::Camera& BuildCamera(platform::Scene& scene, platform::Transform& window) {
    auto& object = scene.CreateObject("MapCamera", &window);
    auto& camera = object.AddComponent<platform::Camera>();
    camera.orthographic = true;
    // A mask with the single bit of layer 8, that is 256: an object left on another layer does not
    // show in the map.
    camera.cullingMask = 1u << MapWindowBuilder::kMapLayer;
    camera.backgroundColor = kPaper;
    camera.nearClipPlane = 1.0f;
    // The camera hangs 100 units above the surface, so a far plane of 200 puts the map in the
    // middle of the visible depth, with room for the marker one unit above it.
    camera.farClipPlane = 2.0f * MapViewFitter::kCameraHeight;
    return camera;
}

// Needs window.tileMapCtrl and its cacheLoader set beforehand, since the offline note takes its
// loader from there.
void BuildOverlayUi(platform::Scene& scene, MapWindow& window, platform::Camera& camera) {
    auto& canvasObject = scene.CreateObject("MapUI", &window.transform());
    canvasObject.SetLayer(MapWindowBuilder::kMapLayer);
    AddRect(canvasObject, {0, 0}, {1, 1});
    auto& canvas = canvasObject.AddComponent<platform::Canvas>();
    canvas.renderMode = platform::Canvas::RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = &camera;
    // Beyond the near plane at 1 and well before the map at 100, so the overlay lies in front of
    // tiles and marker.
    canvas.planeDistance = 10.0f;

    auto& credit = AddLabel(scene, canvasObject.transform(), "Credit", {0.3f, 0.0f},
                            {0.99f, MapWindowBuilder::kCreditLineHeight}, 14,
                            platform::TextAnchor::LowerRight);
    window.txtMapCredit = &credit;
    auto& trigger = credit.sceneObject().AddComponent<platform::EventTrigger>();
    trigger.AddEntry(platform::EventTriggerType::PointerClick)
        .callback.Subscribe([&window](platform::BaseEventData& data) { window.OnMapCreditClicked(data); });

    // Along the map's top, above what the screen places at its upper left.
    auto& note = AddLabel(scene, canvasObject.transform(), "OfflineNote", {0.02f, 0.93f}, {0.7f, 0.99f}, 16,
                          platform::TextAnchor::MiddleLeft);
    note.sceneObject().AddComponent<PelmoLib::Localize::LocalizeText>().resourceName = OfflineMapNote::kTextKey;
    // Sits on the canvas object, not on the label's: the label's object is switched off while the
    // note is hidden, and a component there would get no Update to switch it on again.
    auto& noteControl = canvasObject.AddComponent<OfflineMapNote>();
    noteControl.cacheLoader = window.tileMapCtrl->cacheLoader;
    noteControl.label = &note;

    AddZoomButton(scene, canvasObject.transform(), "ZoomInButton", "+", 0.2f).onClick.Subscribe([&window] {
        window.OnZoomInBtnClicked();
    });
    AddZoomButton(scene, canvasObject.transform(), "ZoomOutButton", "-", 0.1f).onClick.Subscribe([&window] {
        window.OnZoomOutBtnClicked();
    });
}

}  // namespace

MapWindow& MapWindowBuilder::Build(platform::Scene& scene, const Options& options) {
    auto& mapObject = scene.CreateObject("TileMap");
    mapObject.SetLayer(kMapLayer);
    auto& map = mapObject.AddComponent<platform::TileMap>();
    map.downloader().web = options.web;
    map.downloader().maxParallel = options.maxParallelDownloads;
    auto& tileset = mapObject.AddComponent<platform::TilesetControl>();
    auto& controller = mapObject.AddComponent<TileMapController>();
    controller.cacheLoader = &mapObject.AddComponent<MapTileCacheLoader>();
    controller.locationIcon = &BuildLocationIcon(scene, mapObject.transform());
    auto& fitter = mapObject.AddComponent<MapViewFitter>();

    // Built inactive, so that the window's creation hook sees its fields set.
    auto& windowObject = scene.CreateObject("MapWindow");
    windowObject.SetActive(false);
    auto& window = windowObject.AddComponent<MapWindow>();
    window.tileMapCtrl = &controller;
    window.openUrl = options.openUrl;
    auto& camera = BuildCamera(scene, windowObject.transform());
    window.windowCamera = &camera;
    // The camera exists only from here on; the fitter does nothing in its Update until it has one.
    tileset.activeCamera = &camera;
    fitter.mapCamera = &camera;
    BuildOverlayUi(scene, window, camera);
    windowObject.SetActive(true);

    // Both calls go straight through to the controller, so they must follow the assignment of
    // tileMapCtrl.
    window.SetLocation(options.location);
    window.SetZoom(options.zoom);
    return window;
}

}  // namespace QUVO_Base
