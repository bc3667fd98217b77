/*
 * Builds the overlay window and its child controls in code, inside an engine that the caller owns.
 * The constructor creates everything below one root object that stays inactive while the fields
 * are wired, then switches the root on and has the menu bars built. The helpers make an object
 * with a RectTransform under a given parent and return its component, which the caller stores in
 * the field that needs it. The fixture keeps references to the window, its controller and the time
 * toggles for the tests to use.
 */
#include "hazard_map_screen/OverlayTestScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hazard_map_screen/MenuBoxButtonSetting.h"
#include "hazard_map_screen/MenuTestPictures.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/ProportionFitter.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectTransform.h"

namespace overlaytest {

using namespace QUVO_Base;
using platform::RectTransform;

namespace {

// Returns the component rather than its object; further children hang on its transform(). Because
// the object comes from RectTransform::Create, the constructor can cast such a transform back to
// RectTransform.
template <class T>
T& Add(platform::Scene& scene, const std::string& name, platform::Transform& parent) {
    return RectTransform::Create(scene, name, &parent).sceneObject().AddComponent<T>();
}

// With withGps false the bar gets its layout group and background, and its settings list is left
// as the component made it.
MenuBoxBarController& AddBar(platform::Scene& scene, const std::string& name, platform::Transform& parent,
                             bool withGps) {
    auto& bar = Add<MenuBoxBarController>(scene, name, parent);
    bar.layoutGroup = &Add<platform::HorizontalLayoutGroup>(scene, "layout", bar.transform());
    bar.bgImage = &Add<platform::Image>(scene, "bg", bar.transform());
    if (withGps) {
        auto gps = std::make_unique<MenuBoxButtonSetting>();
        gps->menuBoxName = "gps";
        gps->normalResourceName = "menu/gps.png";
        gps->selectedResourceName = "menu/gps_sel.png";
        gps->itemCode = MenuItemCode::Gps;
        gps->isToggleButton = true;
        // The bar's list takes over ownership, so gps is null from here on.
        bar.menuBoxSettins.push_back(std::move(gps));
    }
    return bar;
}

}  // namespace

OverlayTestScene::OverlayTestScene(platform::Engine& engine) : engine(engine) {
    // Must come before the bars are built: the GPS button knows its pictures only by resource
    // name, and the repository set up here has to serve them.
    menutest::MenuTestPictures::Install();
    engine.screen().SetSize(kScreenWidth, kScreenHeight);
    auto& scene = engine.scene();
    auto& root = RectTransform::Create(scene, "overlay");
    // Stays off until every field below is set, so that the window does not wake with missing
    // references.
    root.sceneObject().SetActive(false);
    overlay = &root.sceneObject().AddComponent<OverARMapUIWindow>();
    overlay->windowCamera = &scene.CreateObject("overlayCamera").AddComponent<platform::Camera>();

    overlay->btnMapFull = &Add<platform::Button>(scene, "btnMapFull", root);
    overlay->btnARFull = &Add<platform::Button>(scene, "btnARFull", root);
    overlay->btnARSplit = &Add<platform::Button>(scene, "btnARSplit", root);
    overlay->btnMapSplit = &Add<platform::Button>(scene, "btnMapSplit", root);
    // The anchors are fractions of the parent: with no offsets, on a parent of 720 by 1280, the
    // button spans 576 to 720 across and 384 to 512 in height. The reference cast would throw
    // std::bad_cast on a transform of another type.
    auto& mapFull = dynamic_cast<RectTransform&>(overlay->btnMapFull->transform());
    mapFull.SetAnchorMin({0.8f, 0.3f});
    mapFull.SetAnchorMax({1.0f, 0.4f});
    overlay->imgDbLoading = &Add<platform::Image>(scene, "imgDbLoading", root);
    overlay->txtCurrentPlace = &Add<platform::Text>(scene, "txtCurrentPlace", root);
    auto& place = dynamic_cast<RectTransform&>(overlay->txtCurrentPlace->transform());
    place.SetAnchorMin({0.0f, 0.9f});
    place.SetAnchorMax({1.0f, 1.0f});

    auto& legend = RectTransform::Create(scene, "legend", &root);
    legend.sceneObject().AddComponent<platform::RawImage>();
    legend.sceneObject().AddComponent<platform::ProportionFitter>();
    overlay->hazardLegendCtrl = &legend.sceneObject().AddComponent<HazardLegendController>();

    auto& panel = Add<IconNamePanel>(scene, "iconNamePanel", root);
    panel.txtName = &Add<platform::Text>(scene, "name", panel.transform());
    panel.txtDistance = &Add<platform::Text>(scene, "distance", panel.transform());
    panel.btnInfo = &Add<platform::Button>(scene, "info", panel.transform());
    overlay->iconNamePanel = &panel;

    auto& timePanel = Add<SelectTimePanel>(scene, "selectTimePanel", root);
    for (int i = 0; i < 3; ++i) {
        // The fixture and the panel store the same toggles in the same order, so toggles[i] is the
        // panel's toggleTimes[i].
        toggles.emplace_back(&Add<platform::Toggle>(scene, "time" + std::to_string(i), timePanel.transform()));
        timePanel.toggleTimes.push_back(toggles.back());
    }
    overlay->selectTimePanel = &timePanel;

    auto& controller = Add<OverlayUIController>(scene, "overlayUICtrl", root);
    auto& scaler = controller.sceneObject().AddComponent<platform::CanvasScaler>();
    // Deliberately distinct from the screen size: 720 / 640 is 1.125 across and 1280 / 1136 about
    // 1.127 down.
    scaler.referenceResolution = {640.0f, 1136.0f};
    controller.overlayCanvasScaler = &scaler;
    controller.overlaySafeAreaTr = &RectTransform::Create(scene, "safeArea", &controller.transform());
    controller.localizeBrowserView = &Add<LocalizeBrowserView>(scene, "browser", controller.transform());
    controller.refugeInfoView = &Add<RefugeInfoView>(scene, "refugeInfo", controller.transform());
    auto& cacheDownload = Add<TileMapCacheDownloadView>(scene, "cacheDownload", controller.transform());
    // Walks over the addresses of the four fields, so that the assignment through the pointer
    // fills the view itself and not a copy.
    for (auto* text : {&cacheDownload.txtCacheProgress, &cacheDownload.txtFileSize, &cacheDownload.txtMaxDLFileSize,
                       &cacheDownload.txtEstimate}) {
        *text = &Add<platform::Text>(scene, "text", cacheDownload.transform());
    }
    controller.tileMapCacheDownloadView = &cacheDownload;
    controller.selectFloodLayerView = &Add<SelectFloodLayerView>(scene, "selectFloodLayer", controller.transform());
    // The order is what Bar(index) relies on: 0 is the bar with the GPS toggle, 1 the one without.
    controller.menuBoxBarCtrls.emplace_back(&AddBar(scene, "bar0", controller.transform(), true));
    controller.menuBoxBarCtrls.emplace_back(&AddBar(scene, "bar1", controller.transform(), false));
    overlay->overlayUICtrl = &controller;
    ui = &controller;

    root.sceneObject().SetActive(true);
    auto build = overlay->CreateMenuBoxBar(0.1f);
    // No frame runs in this constructor, so the build has to finish within the call. EXPECT is
    // used because gtest's fatal assertions cannot stand in a constructor.
    EXPECT_TRUE(build.IsCompleted());
    build.Result();
}

// Looks at the object's own flag and does not walk up to its parents.
bool OverlayTestScene::Active(const platform::Component& component) const {
    return component.sceneObject().activeSelf();
}

}  // namespace overlaytest
