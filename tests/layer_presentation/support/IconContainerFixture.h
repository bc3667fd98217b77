/*
 * Builds a small scene in which the hazard icon container can be tested: ground, cameras, canvas,
 * connecting line and the container itself are created and wired in the constructor. A test makes
 * points with Point, gathers them with IconLayer, gives the layers to the container and calls
 * Deliver. Deliver hands over the converter and runs frames, and each rendered frame moves the
 * fake web requests on, so the pictures arrive in that time. The icons can then be looked up by
 * name under the container's group.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hazard_data/HazardIconModel.h"
#include "layer_presentation/HazardIconContainer.h"
#include "layer_presentation/support/TestConverter.h"
#include "pelmolib/SizeFixedIcon.h"
#include "pelmolib/WorldSpaceCanvasToWorldPosition.h"
#include "pelmolib/support/FakeWebRequests.h"
#include "pelmolib/support/TestPictures.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/RectTransform.h"

namespace lptest {

// An icon container of a view whose camera looks down on the ground plane from above the origin; the icons are drawn
// on a world-space canvas. Category 1 has its pictures ("normal" 1 pixel wide, "select" 2 wide); category 2 has none.
class IconContainerFixture : public ::testing::Test {
  protected:
    // The converter's origin is set to this same place, so an offset given to Point is also an
    // offset from the origin of the scene.
    static constexpr double kLon = 139.5, kLat = 35.5;
    // About 150 m of latitude.
    static constexpr float k150m = 0.0013475f;

    IconContainerFixture() {
        engine.screen().SetSize(800, 600);
        // Without this the fake requests would not be updated while the frames run, and no picture
        // would come.
        engine.SetRenderCallback([this] { web->Update(); });
        web->bodies["file:///icons/normal.png"] = artest::RedOverBluePng(1, 2);
        web->bodies["file:///icons/select.png"] = artest::RedOverBluePng(2, 2);
        platform::Scene& scene = engine.scene();

        ground = &scene.CreateObject("ground");
        platform::SceneObject& cameraObject = scene.CreateObject("camera");
        cameraObject.transform().SetLocalPosition({0, 50, 0});
        // A turn of 90 degrees about x points the camera straight down, from a height of 50.
        cameraObject.transform().SetLocalEulerAngles({90, 0, 0});
        camera = &cameraObject.AddComponent<platform::Camera>();
        platform::SceneObject& uiCameraObject = scene.CreateObject("ui camera");
        uiCameraObject.transform().SetPosition({5000, 0, 0});
        auto& uiCamera = uiCameraObject.AddComponent<platform::Camera>();
        uiCamera.orthographic = true;
        canvas = &platform::RectTransform::Create(scene, "canvas").sceneObject().AddComponent<platform::Canvas>();
        canvas->renderMode = platform::Canvas::RenderMode::WorldSpace;
        canvas->worldCamera = &uiCamera;

        platform::SceneObject& lineObject = scene.CreateObject("line");
        // The object stays inactive while its fields are filled, so that the component starts up
        // with both line renderers and widths already set.
        lineObject.SetActive(false);
        line = &lineObject.AddComponent<QUVO_Base::LineSegmentToSelectedIcon>();
        line->line = &scene.CreateObject("inner", &lineObject.transform()).AddComponent<platform::LineRenderer>();
        line->outLine = &scene.CreateObject("outer", &lineObject.transform()).AddComponent<platform::LineRenderer>();
        line->lineWidth = 2;
        line->outlineWidth = 4;
        lineObject.SetActive(true);

        platform::SceneObject& object = scene.CreateObject("icons");
        // Inactive for the same reason as the line: the template, canvas, cameras and web requests
        // must be in place when the container starts.
        object.SetActive(false);
        object.SetLayer(6);
        container = &object.AddComponent<QUVO_Base::HazardIconContainer>();
        // The template captures the fixture, so it can be called only while the fixture lives.
        container->sizeFixedIconTemplate = [this](platform::Transform* parent) -> platform::SceneObject& {
            return IconTemplate(parent);
        };
        container->sizeFixedCanvas = canvas;
        container->targetCamera = camera;
        container->iconDrawPositionTr = &ground->transform();
        container->lineSegmentToSelectedIcon = line;
        container->webRequests = web;
        object.SetActive(true);

        converter.originLon = kLon;
        converter.originLat = kLat;
        // One degree becomes 10000 units, so k150m puts a point about 13.5 units from the origin.
        converter.scale = 10000.0f;
    }

    // Makes a new icon under the parent at each call. The picture child and both components are
    // attached while the icon is inactive, and it is returned active.
    platform::SceneObject& IconTemplate(platform::Transform* parent) {
        platform::RectTransform& rect = platform::RectTransform::Create(engine.scene(), "icon", parent);
        rect.sceneObject().SetActive(false);
        auto& icon = rect.sceneObject().AddComponent<PelmoLib::Views::SizeFixedIcon>();
        icon.RawImg_Icon = &platform::RectTransform::Create(engine.scene(), "picture", &rect)
                                .sceneObject()
                                .AddComponent<platform::RawImage>();
        rect.sceneObject().AddComponent<PelmoLib::Views::WorldSpaceCanvasToWorldPosition>();
        rect.sceneObject().SetActive(true);
        return rect.sceneObject();
    }

    // The offsets are in degrees and are added in float. Near 139.5 a float moves in steps of
    // about 0.000015 degrees, which the scale of 10000 turns into about 0.15 units, so compare
    // positions with a tolerance.
    static std::shared_ptr<QUVO_Base::PointInfoModel> Point(int id, float dLon, float dLat, int category = 1,
                                                            std::string title = "shelter") {
        return std::make_shared<QUVO_Base::PointInfoModel>(
            QUVO_Base::HazardLayerItemId(id),
            platform::Vector2(static_cast<float>(kLon) + dLon, static_cast<float>(kLat) + dLat), std::move(title),
            QUVO_Base::LanguageTexts(), QUVO_Base::HazardCategoryId(category));
    }

    static std::shared_ptr<QUVO_Base::HazardIconModel> IconLayer(
        int layerId, const std::vector<std::shared_ptr<QUVO_Base::PointInfoModel>>& points) {
        QUVO_Base::HazardIconModel::Points pnts;
        // Keyed by id: a later point with the same id takes the place of an earlier one. The
        // points are shared with the caller, not copied.
        for (const auto& point : points) pnts[point->id.value()] = point;
        QUVO_Base::HazardIconModel::Attributes attrs;
        attrs[1] = std::make_shared<QUVO_Base::PointAttributeModel>("/icons/normal.png", "/icons/select.png", "page");
        // No body is registered for this path, which is what leaves category 2 without a picture.
        attrs[2] = std::make_shared<QUVO_Base::PointAttributeModel>("/icons/missing.png", "", "");
        return std::make_shared<QUVO_Base::HazardIconModel>(
            QUVO_Base::HazardLayerId(layerId), QUVO_Base::HazardLayerType::Icon, std::move(pnts), std::move(attrs));
    }

    // Delivers the converter and runs frames until the pictures have come.
    void Deliver(const QUVO_Base::HazardLayerContainer<QUVO_Base::HazardIconModel>::LayerIds& ids = std::nullopt) {
        container->UpdateCoordinates(converter, ids);
        // Six frames of 0.1 s make 0.6 s of scene time, with one update of the fake requests per
        // rendered frame.
        engine.RunFrames(6, 0.1);
    }

    // The container must already have its child of this name, so call this only after the
    // container has started.
    platform::Transform& IconGroup() const { return *container->transform().Find("iconGrp"); }
    // Lists the names in sibling order, so a test can check the order of drawing as well as which
    // icons are there.
    std::vector<std::string> DrawnIcons() const {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < IconGroup().childCount(); ++i)
            names.push_back(IconGroup().GetChild(i).sceneObject().name);
        return names;
    }
    // The name must be one that DrawnIcons would list.
    PelmoLib::Views::SizeFixedIcon& Icon(const std::string& name) const {
        return *IconGroup().Find(name)->sceneObject().GetComponent<PelmoLib::Views::SizeFixedIcon>();
    }

    // The engine owns the scene, and the raw pointers below only refer to objects in it. It is
    // declared first and so is destroyed last of these members.
    platform::Engine engine;
    std::shared_ptr<artest::FakeWebRequests> web = std::make_shared<artest::FakeWebRequests>();
    platform::SceneObject* ground;
    platform::Camera* camera;
    platform::Canvas* canvas;
    QUVO_Base::LineSegmentToSelectedIcon* line;
    QUVO_Base::HazardIconContainer* container;
    TestConverter converter;
};

}  // namespace lptest
