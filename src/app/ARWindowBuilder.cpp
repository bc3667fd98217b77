/*
 * Creates the camera view's scene objects in code and hands each part the references it works
 * with. Build makes an inactive root with the ARWindow on it, then the cameras, the ground, the
 * icons and the flood-depth display; the Build helpers add one part below a parent and return what
 * the window or a controller keeps. Four cameras draw over one another by rising depth: clear
 * colour at -3, picture at -2.5, 3D scene at -2, icons at -1. The order in Build follows the
 * references: icons need the 3D camera, and the flood-depth panel needs the icons' camera.
 */
#include "app/ARWindowBuilder.h"

#include "app/CameraPictureBuilder.h"
#include "app/FloodDepthMeshes.h"
#include "app/IconCanvasBuilder.h"
#include "app/PanelStyle.h"
#include "app/PixelSizedCamera.h"
#include "app/SceneUiBuilder.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace QUVO_Base {
namespace {

using platform::Color;
using platform::Scene;
using platform::SceneObject;
using platform::Transform;
using platform::Vector2;
using platform::Vector3;

// Shows until the camera picture plays, and where there is none.
constexpr Color kPictureStandIn{0.27f, 0.3f, 0.33f, 1.0f};
constexpr Color kGridLine{1.0f, 1.0f, 1.0f, 0.55f};
constexpr Color kWater{0.16f, 0.45f, 0.85f, 0.45f};
constexpr Color kInWater{0.1f, 0.3f, 0.7f, 0.55f};
constexpr Color kFigure{0.12f, 0.13f, 0.16f, 1.0f};
constexpr Color kGroundLine{1.0f, 0.85f, 0.1f, 1.0f};
constexpr Color kPlate{1.0f, 0.85f, 0.1f, 1.0f};
constexpr Color kInk = PanelStyle::kInk;
// The flood-depth figures stand this far ahead of the user, the bar to the right of the figure, clear of the panel.
constexpr Vector3 kDisplayAhead{0.0f, 0.0f, 4.0f};
constexpr float kBarBeside = 0.9f;
constexpr float kWaterSide = 400.0f;
// Far from everything else, so that nothing stands between the icon camera and its canvas.
constexpr Vector3 kIconCameraPosition{0.0f, -40000.0f, 0.0f};
// The plates mark the depth class limits.
constexpr float kPlateMeters[] = {0.5f, 3.0f, 5.0f};

// Puts the object on the 3D scene's layer, which is set for this object alone: one made with
// CreateObject directly stays out of the 3D camera's mask unless its layer is set too. The
// position is relative to the parent.
SceneObject& Child(Scene& scene, const char* name, Transform& parent, Vector3 position = Vector3::zero()) {
    auto& object = scene.CreateObject(name, &parent);
    object.SetLayer(ARWindowBuilder::kARLayer);
    object.transform().SetLocalPosition(position);
    return object;
}

// Makes a new material on each call, so that a later change of colour on one object leaves the
// others as they are, even with the same shader.
platform::MeshRenderer& AddMesh(SceneObject& object, std::shared_ptr<platform::Mesh> mesh, const char* shader,
                                Color color) {
    object.AddComponent<platform::MeshFilter>().mesh = std::move(mesh);
    auto& renderer = object.AddComponent<platform::MeshRenderer>();
    renderer.material = platform::Material::Create(shader);
    renderer.material->color = color;
    return renderer;
}

platform::Camera& BuildWindowCamera(Scene& scene, Transform& root) {
    auto& camera = scene.CreateObject("Camera", &root).AddComponent<platform::Camera>();
    camera.clearFlags = platform::Camera::ClearFlags::SolidColor;
    camera.backgroundColor = kPictureStandIn;
    camera.cullingMask = 0;
    camera.depth = -3.0f;
    return camera;
}

// Clears depth but not colour, which keeps the picture drawn before it as the background. The
// camera has no offset of its own, so its height above the ground comes from the rig.
platform::Camera& BuildSceneCamera(Scene& scene, Transform& rig) {
    auto& camera = scene.CreateObject("ARCamera", &rig).AddComponent<platform::Camera>();
    camera.clearFlags = platform::Camera::ClearFlags::Depth;
    camera.cullingMask = 1u << ARWindowBuilder::kARLayer;
    camera.depth = -2.0f;
    camera.fieldOfView = 60.0f;
    camera.nearClipPlane = 0.1f;
    camera.farClipPlane = 2000.0f;
    return camera;
}

Grid& BuildGrid(Scene& scene, Transform& ground) {
    auto& object = Child(scene, "Grid", ground);
    // Off while the parts are added and the fields filled, so that a component which acts on
    // activation finds them set.
    object.SetActive(false);
    object.AddComponent<platform::MeshFilter>();
    object.AddComponent<platform::MeshRenderer>();
    auto& grid = object.AddComponent<Grid>();
    grid.face = Grid::Face::zx;
    grid.gridSize = 200.0f;
    grid.size = 40;
    grid.lineWidth = 0.06f;
    grid.offsetLineHeight = 0.02f;
    grid.gridMaterial = platform::Material::Create("Sprites/Default");
    grid.gridMaterial->color = kGridLine;
    object.SetActive(true);
    return grid;
}

// Thin yellow plates beside the bar at the depth class limits; children of the bar, so they move with it.
std::vector<WaterLevelBar::PlateInfo> BuildPlates(Scene& scene, Transform& bar) {
    std::vector<WaterLevelBar::PlateInfo> plates;
    for (const float meter : kPlateMeters) {
        // The plates all start at the same point at the bar's foot; only the metre value stored
        // with each tells them apart.
        auto& plate = Child(scene, "Plate", bar, {0.45f, 0.0f, 0.0f});
        auto mesh = std::make_shared<platform::Mesh>();
        // A rectangle of two triangles, 0.4 wide and 0.06 high, whose bottom edge lies on the
        // plate's origin. With the bar at x 0.9 and the plate 0.45 beside it, it spans 1.15 to
        // 1.55 to the right of the display's origin.
        mesh->SetVertices({{-0.2f, 0.0f, 0.0f}, {0.2f, 0.0f, 0.0f}, {0.2f, 0.06f, 0.0f}, {-0.2f, 0.06f, 0.0f}});
        mesh->SetTriangles({0, 1, 2, 0, 2, 3});
        mesh->RecalculateBounds();
        AddMesh(plate, mesh, "Unlit/Color", kPlate);
        plates.push_back({&plate, meter});
    }
    return plates;
}

// Unlike the grid, the bar is still switched off when this returns, with its plates and label
// camera already set.
WaterLevelBar& BuildBar(Scene& scene, Transform& display, platform::Camera& sceneCamera) {
    auto& object = Child(scene, "WaterLevelBar", display, {kBarBeside, 0.0f, 0.0f});
    object.SetActive(false);
    object.AddComponent<platform::MeshFilter>();
    object.AddComponent<platform::MeshRenderer>();
    auto& bar = object.AddComponent<WaterLevelBar>();
    bar.labelCamera = &sceneCamera;
    bar.plateInfos = BuildPlates(scene, object.transform());
    return bar;
}

SceneObject& BuildGroundLine(Scene& scene, Transform& display) {
    auto& object = Child(scene, "GroundLine", display);
    object.SetActive(false);
    auto& line = object.AddComponent<platform::LineRenderer>();
    // The points are relative to the object, so the line goes along when the display's parent
    // turns; as world points they would stay round the scene's origin.
    line.useWorldSpace = false;
    line.SetWidth(0.04f);
    line.SetColor(kGroundLine);
    line.positions = {{-3.0f, 0.01f, 0.0f}, {3.0f, 0.01f, 0.0f}};
    return object;
}

// At the upper left; the readout of what is here stands at its right. Its bottom stays above the facility panel,
// which in the split of a tall or square window stands across the camera half's foot, up to 0.61 of the window
// area's height in a square one.
FloodDepthInfoPanel& BuildPanel(Scene& scene, ARWindow& window, platform::Camera& uiCamera) {
    // The panel has a canvas of its own under the window, drawn by the icons' camera rather than
    // the 3D one, so it keeps its place while the view turns.
    SceneUiBuilder ui(scene);
    platform::Canvas& canvas = ui.AddCanvas(&window.transform(), &uiCamera);
    canvas.sceneObject().name = "ARCanvas";
    canvas.sceneObject().SetLayer(ARWindowBuilder::kARIconLayer);
    auto& background = ui.Panel("FloodDepthInfoPanel", canvas.transform(), {{0.02f, 0.62f}, {0.3f, 0.94f}},
                                Color(1.0f, 1.0f, 1.0f, 0.85f));
    background.raycastTarget = false;
    SceneObject& object = background.sceneObject();
    auto& panel = object.AddComponent<FloodDepthInfoPanel>();
    // The labels share the panel's height: the lower 35 percent for the height from the ground,
    // the rest for the depth range.
    panel.txtDepthRange = &ui.Label("DepthRange", object.transform(), {{0.04f, 0.35f}, {0.96f, 1.0f}}, 20,
                                    platform::TextAnchor::MiddleLeft, kInk);
    panel.txtHeightFromGround = &ui.Label("HeightFromGround", object.transform(), {{0.04f, 0.0f}, {0.96f, 0.35f}}, 18,
                                          platform::TextAnchor::MiddleLeft, kInk);
    // The canvas's layer does not pass to what stands on it, so the background and both labels are
    // put on the icon layer one by one.
    for (platform::Transform* part :
         {&object.transform(), &panel.txtDepthRange->transform(), &panel.txtHeightFromGround->transform()}) {
        part->sceneObject().SetLayer(ARWindowBuilder::kARIconLayer);
    }
    object.SetActive(false);
    return panel;
}

// The water and the in-water plate hang on the parent itself, so they are centred on the user,
// while the figure, bar and line hang on the display 4 m ahead. The plate sits at eye height, the
// very point where the camera stands before anything moves.
FloodDepthController& BuildFloodDepth(Scene& scene, ARWindow& window, Transform& parent, platform::Camera& camera,
                                      platform::Camera& uiCamera) {
    auto& water = Child(scene, "FloodDepthWater", parent);
    AddMesh(water, FloodDepthMeshes::GroundSquare(kWaterSide), "_QUVO_Base/WaterShader", kWater);
    water.SetActive(false);
    auto& plate = Child(scene, "InWaterPlate", parent, {0.0f, ARWindowBuilder::kEyeHeight, 0.0f});
    AddMesh(plate, FloodDepthMeshes::Box(0.3f), "_QUVO_Base/WaterShader", kInWater);
    plate.SetActive(false);

    auto& display = Child(scene, "FloodDepthDisplay", parent, kDisplayAhead);
    display.SetActive(false);
    auto& figure = Child(scene, "HumanSilhouette", display.transform());
    AddMesh(figure, FloodDepthMeshes::HumanSilhouette(), "Unlit/Color", kFigure);
    figure.SetActive(false);
    auto& ctrl = display.AddComponent<FloodDepthController>();
    ctrl.targetCamera = &camera;
    ctrl.humanSilhouette = &figure;
    ctrl.waterLevelBar = &BuildBar(scene, display.transform(), camera);
    ctrl.floodDepthWater = &water;
    ctrl.inWaterPlate = &plate;
    ctrl.groundLine = &BuildGroundLine(scene, display.transform());
    ctrl.floodDepthInfoPanel = &BuildPanel(scene, window, uiCamera);
    // The bit of the icon layer alone, 1 << 11 = 2048, the same as for the view drag.
    ctrl.ignoreEventSystemMask = 1u << ARWindowBuilder::kARIconLayer;
    // Switched on last, when the controller's fields are set. The figure, bar, line, water, plate
    // and panel remain off.
    display.SetActive(true);
    return ctrl;
}

// Made without Child, and so without the 3D layer, because the object has nothing to draw.
ViewDragController& BuildViewDrag(Scene& scene, Transform& root, platform::Camera& camera) {
    auto& object = scene.CreateObject("ViewDragController", &root);
    object.SetActive(false);
    auto& drag = object.AddComponent<ViewDragController>();
    drag.targetCamera = &camera;
    drag.ignoreEventSystemMask = 1u << ARWindowBuilder::kARIconLayer;
    object.SetActive(true);
    return drag;
}

}  // namespace

ARWindow& ARWindowBuilder::Build(Scene& scene, const std::shared_ptr<platform::IWebRequestService>& web,
                                 const platform::CameraPlatform& cameraPlatform) {
    auto& root = scene.CreateObject("ARWindow");
    // The root stays off to the end and is returned so; the window shows only once it is switched
    // on. Children switched on by the helpers remain inactive in the scene until then.
    root.SetActive(false);
    auto& window = root.AddComponent<ARWindow>();
    window.windowCamera = &BuildWindowCamera(scene, root.transform());
    // Between the window camera's clear and the 3D scene.
    window.arCameraCtrl = &CameraPictureBuilder::Build(scene, root.transform(), -2.5f, cameraPlatform);
    window.otherCameras.emplace_back(window.arCameraCtrl->targetCamera);

    // The camera sits at the rig's origin, so turning the rig turns the view about the eye point.
    // The window is given the rig, while the flood-depth and drag controllers get the camera.
    auto& rig = Child(scene, "GyroCameraTarget", root.transform(), {0.0f, kEyeHeight, 0.0f});
    platform::Camera& camera = BuildSceneCamera(scene, rig.transform());
    window.otherCameras.emplace_back(&camera);
    window.gyroCameraTargetTrs = &rig.transform();

    auto& ground = Child(scene, "Ground", root.transform());
    window.grid = &BuildGrid(scene, ground.transform());
    auto& areas = Child(scene, "HazardAreaContainer", ground.transform(), {0.0f, 0.01f, 0.0f});
    window.hazardAreaContainer = &areas.AddComponent<HazardAreaContainer>();
    auto& iconGround = Child(scene, "IconDrawPosition", ground.transform(), {0.0f, kIconHeight, 0.0f});
    window.hazardIconContainer = &IconCanvasBuilder::Build(scene, window, {kIconCameraPosition, kARIconLayer, -1.0f},
                                                           camera, iconGround.transform(), web);
    // The icon builder must have given the canvas its world camera by now, since the pointer is
    // used at once, here and for the panel.
    platform::Camera* iconCamera = window.hazardIconContainer->sizeFixedCanvas->worldCamera.Get();
    iconCamera->sceneObject().AddComponent<PixelSizedCamera>();

    // A sibling of the rig and not its child, so that tilting the rig does not tilt the water or
    // the figure.
    auto& floodParent = Child(scene, "GyroFloodingDepthTarget", root.transform());
    window.gyroFloodingDepthTargetTrs = &floodParent.transform();
    window.floodDepthCtrl = &BuildFloodDepth(scene, window, floodParent.transform(), camera, *iconCamera);
    window.viewDragCtrl = &BuildViewDrag(scene, root.transform(), camera);
    return window;
}

}  // namespace QUVO_Base
