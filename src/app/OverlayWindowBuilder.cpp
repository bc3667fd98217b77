#include "app/OverlayWindowBuilder.h"

#include <cmath>
#include <numbers>

#include "app/MenuBarHeightFit.h"
#include "app/MenuBarSceneBuilder.h"
#include "app/PanelStyle.h"
#include "app/PopUpCloseControl.h"
#include "app/SceneUiBuilder.h"
#include "app/SelectFloodLayerScreenBuilder.h"
#include "app/TileMapCacheDownloadPanelBuilder.h"
#include "app/WideWindowAnchors.h"
#include "base_map/MapWindowBuilder.h"
#include "platform/core/EngineLog.h"
#include "platform/core/Exceptions.h"
#include "platform/core/PathUtility.h"
#include "platform/core/TextFields.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/ProportionFitter.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Toggle.h"

namespace QUVO_Base {
namespace {

using platform::Color;
using platform::RectTransform;
using platform::Scene;
using platform::TextAnchor;
using platform::Transform;
using platform::Vector2;

constexpr float kMargin = 16.0f;
constexpr float kPlaceHeight = 36.0f;
constexpr Vector2 kSplitButtonSize{180.0f, 46.0f};
constexpr float kLegendHeight = 90.0f;
constexpr float kIndicatorSize = 48.0f;
constexpr Vector2 kTimeToggleSize{130.0f, 44.0f};
constexpr float kIconPanelHeight = 56.0f;
constexpr int kSpinnerPixels = 64;
// The window area of a 16:9 window is this high and a little more.
constexpr Vector2 kDialogSize{620.0f, 330.0f};

// A rectangle of a fixed size placed by one anchor point and its pivot.
RectTransform& Placed(RectTransform& rect, Vector2 anchor, Vector2 pivot, Vector2 size, Vector2 position) {
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

// A ring with a gap in the accent colour: the loading indicator turns it.
std::shared_ptr<platform::Sprite> SpinnerSprite() {
    constexpr float centre = kSpinnerPixels / 2.0f;
    constexpr float outer = centre - 2.0f;
    constexpr float inner = outer - 9.0f;
    auto texture = std::make_shared<platform::Texture2D>(kSpinnerPixels, kSpinnerPixels);
    texture->name = "LoadingIndicator";
    for (int y = 0; y < kSpinnerPixels; ++y) {
        for (int x = 0; x < kSpinnerPixels; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - centre;
            const float dy = static_cast<float>(y) + 0.5f - centre;
            const float radius = std::hypot(dx, dy);
            const float angle = std::atan2(dy, dx);
            // Soft edges a pixel wide; the quarter from 0 to 90 degrees is left open.
            const float ring = std::clamp(std::min(outer - radius, radius - inner) + 0.5f, 0.0f, 1.0f);
            const float open = angle > 0.0f && angle < std::numbers::pi_v<float> / 2.0f ? 0.0f : 1.0f;
            texture->SetPixel(x, y, PanelStyle::kAccent.WithAlpha(ring * open));
        }
    }
    return platform::Sprite::Create(std::move(texture));
}

platform::Button& SplitButton(SceneUiBuilder& ui, const char* name, const char* key, Transform& area, Vector2 anchor) {
    auto& button = ui.TextButton(name, area, SceneUiBuilder::kFill, PanelStyle::kAccent);
    Placed(dynamic_cast<RectTransform&>(button.transform()), anchor, {1.0f, 1.0f}, kSplitButtonSize,
           {-kMargin, -kMargin});
    auto& label = SceneUiBuilder::ButtonLabel(button);
    label.fontSize = 19;
    PanelStyle::Localize(label, key);
    return button;
}

// Each split button stands at the top right of the view it shows alone, or gives back the split there.
void BuildSplitButtons(SceneUiBuilder& ui, OverARMapUIWindow& window, Transform& area) {
    window.btnARFull = &SplitButton(ui, "btnARFull", "Btn_AR_Full", area, {1.0f, 1.0f});
    window.btnMapFull = &SplitButton(ui, "btnMapFull", "Btn_Map_Full", area, {1.0f, 0.5f});
    window.btnARSplit = &SplitButton(ui, "btnARSplit", "Btn_Split", area, {1.0f, 1.0f});
    window.btnMapSplit = &SplitButton(ui, "btnMapSplit", "Btn_Split", area, {1.0f, 1.0f});
}

HazardLegendController& BuildLegend(Scene& scene, Transform& area, std::shared_ptr<platform::IWebRequestService> web) {
    auto& rect = Placed(RectTransform::Create(scene, "HazardLegend", &area), {0.0f, 1.0f}, {0.0f, 1.0f},
                        {kLegendHeight, kLegendHeight}, {kMargin, -kPlaceHeight});
    auto& image = rect.sceneObject().AddComponent<platform::RawImage>();
    image.raycastTarget = false;
    image.SetEnabled(false);
    rect.sceneObject().AddComponent<platform::ProportionFitter>().aspectMode =
        platform::ProportionFitter::AspectMode::HeightControlsWidth;
    auto& legend = rect.sceneObject().AddComponent<HazardLegendController>();
    legend.webRequests = std::move(web);
    return legend;
}

// Three toggles in a row under the indicator; each underlines itself in the accent while it is on.
SelectTimePanel& BuildTimePanel(SceneUiBuilder& ui, Transform& area) {
    const float width = kTimeToggleSize.x * std::size(OverlayWindowBuilder::kTimeToggleKeys);
    auto& frame = ui.Panel("SelectTimePanel", area, SceneUiBuilder::kFill, PanelStyle::kFrame);
    Placed(*frame.rectTransform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {width + 8.0f, kTimeToggleSize.y + 8.0f},
           {0.0f, -(kMargin * 2.0f + kIndicatorSize)});
    frame.sceneObject().SetActive(false);
    auto& panel = frame.sceneObject().AddComponent<SelectTimePanel>();
    const float share = 1.0f / static_cast<float>(std::size(OverlayWindowBuilder::kTimeToggleKeys));
    for (std::size_t i = 0; i < std::size(OverlayWindowBuilder::kTimeToggleKeys); ++i) {
        const float left = share * static_cast<float>(i);
        auto& back = ui.Panel("time" + std::to_string(i), frame.transform(), {{left, 0.0f}, {left + share, 1.0f}},
                              PanelStyle::kPaper);
        back.rectTransform()->SetOffsetMin({4.0f, 4.0f});
        back.rectTransform()->SetOffsetMax({-4.0f, -4.0f});
        auto& check = ui.Panel("On", back.transform(), {{0.0f, 0.0f}, {1.0f, 0.14f}}, PanelStyle::kAccent);
        check.raycastTarget = false;
        auto& label =
            ui.Label("Text", back.transform(), SceneUiBuilder::kFill, 18, TextAnchor::MiddleCenter, PanelStyle::kInk);
        PanelStyle::Localize(label, OverlayWindowBuilder::kTimeToggleKeys[i]);
        auto& toggle = back.sceneObject().AddComponent<platform::Toggle>();
        toggle.targetGraphic = &back;
        toggle.graphic = &check;
        panel.toggleTimes.emplace_back(&toggle);
    }
    return panel;
}

// Its bottom sits where the split places it; the panel proper stands a margin higher. The area it is placed in
// starts above the map's credit line, so neither covers the other.
IconNamePanel& BuildIconNamePanel(SceneUiBuilder& ui, Scene& scene, Transform& area) {
    constexpr float bottom = MapWindowBuilder::kCreditLineHeight + 0.005f;
    auto& place = ui.Rect("IconNamePanelArea", area, {{0.0f, bottom}, {1.0f, 1.0f}});
    auto& rect = RectTransform::Create(scene, "IconNamePanel", &place);
    rect.SetAnchorMin({0.2f, 0.0f});
    rect.SetAnchorMax({0.8f, 0.0f});
    rect.SetPivot({0.5f, 0.0f});
    rect.SetSizeDelta({0.0f, kIconPanelHeight + kMargin / 2.0f});
    // The split's camera half of a wide window is low: the panel stands between the flood-depth panel on the left
    // and the compass mark on the right instead of below them.
    auto& wide = place.sceneObject().AddComponent<WideWindowAnchors>();
    wide.target = &rect;
    wide.tallAnchorsX = {0.2f, 0.8f};
    wide.wideAnchorsX = {0.31f, 0.77f};
    rect.sceneObject().SetActive(false);
    auto& back = ui.Panel("Background", rect, SceneUiBuilder::kFill, Color(1.0f, 1.0f, 1.0f, 0.92f));
    back.rectTransform()->SetOffsetMin({0.0f, kMargin / 2.0f});
    back.raycastTarget = false;
    // The nearby list's button stands between the distance and the info button.
    auto& name = ui.Label("Name", back.transform(), {{0.03f, 0.0f}, {0.52f, 1.0f}}, 19, TextAnchor::MiddleLeft,
                          PanelStyle::kInk);
    name.raycastTarget = true;
    auto& distance = ui.Label("Distance", back.transform(), {{0.52f, 0.0f}, {0.70f, 1.0f}}, 19, TextAnchor::MiddleRight,
                              PanelStyle::kInk);
    auto& info = ui.TextButton("InfoButton", back.transform(), {{0.88f, 0.14f}, {0.98f, 0.86f}}, PanelStyle::kAccent);
    SceneUiBuilder::ButtonLabel(info).text = std::string(1, 'i');
    auto& panel = rect.sceneObject().AddComponent<IconNamePanel>();
    panel.txtName = &name;
    panel.txtDistance = &distance;
    panel.btnInfo = &info;
    return panel;
}

// Above the menu bar: what the overlay shows over the camera view and the map.
void BuildWindowArea(Scene& scene, OverARMapUIWindow& window, Transform& safeArea,
                     const OverlayWindowBuilder::Options& options, MenuBarHeightFit& fit) {
    SceneUiBuilder ui(scene);
    auto& area = fit.StandOnBar(ui.Rect("WindowArea", safeArea, SceneUiBuilder::kFill));
    auto& place =
        ui.Label("txtCurrentPlace", area, {{0.0f, 1.0f}, {1.0f, 1.0f}}, 20, TextAnchor::MiddleLeft, PanelStyle::kInk);
    Placed(*place.rectTransform(), {0.0f, 1.0f}, {0.0f, 1.0f}, {560.0f, kPlaceHeight}, {kMargin, 0.0f});
    window.txtCurrentPlace = &place;
    BuildSplitButtons(ui, window, area);
    auto& indicator = ui.Panel("imgDbLoading", area, SceneUiBuilder::kFill, Color(1.0f, 1.0f, 1.0f, 0.0f));
    Placed(*indicator.rectTransform(), {0.5f, 1.0f}, {0.5f, 0.5f}, {kIndicatorSize, kIndicatorSize},
           {0.0f, -(kMargin + kIndicatorSize / 2.0f)});
    indicator.sprite = SpinnerSprite();
    indicator.raycastTarget = false;
    indicator.sceneObject().SetActive(false);
    window.imgDbLoading = &indicator;
    window.hazardLegendCtrl = &BuildLegend(scene, area, options.web);
    window.selectTimePanel = &BuildTimePanel(ui, area);
    window.iconNamePanel = &BuildIconNamePanel(ui, scene, area);
}

// The panel the two web views share: a bar with the close button over the page's area.
BrowserView& BuildBrowserPanel(SceneUiBuilder& ui, Transform& area, const OverlayWindowBuilder::Options& options) {
    auto& frame = ui.Panel("BrowserView", area, SceneUiBuilder::kFill, PanelStyle::kFrame);
    frame.rectTransform()->SetOffsetMin({kMargin, kMargin});
    frame.rectTransform()->SetOffsetMax({-kMargin, -kMargin});
    frame.sceneObject().SetActive(false);
    auto& page = ui.Panel("Page", frame.transform(), SceneUiBuilder::kFill, PanelStyle::kPaper);
    page.rectTransform()->SetOffsetMin({4.0f, 4.0f});
    page.rectTransform()->SetOffsetMax({-4.0f, -(kSplitButtonSize.y + 12.0f)});
    auto& close = ui.TextButton("CloseButton", frame.transform(), SceneUiBuilder::kFill, Color::white());
    Placed(dynamic_cast<RectTransform&>(close.transform()), {1.0f, 1.0f}, {1.0f, 1.0f}, kSplitButtonSize,
           {-4.0f, -4.0f});
    SceneUiBuilder::ButtonLabel(close).color = PanelStyle::kInk;
    SceneUiBuilder::ButtonLabel(close).fontSize = 19;
    PanelStyle::Localize(SceneUiBuilder::ButtonLabel(close), "Btn_Close");
    close.sceneObject().AddComponent<PopUpCloseControl>();
    auto& view = frame.sceneObject().AddComponent<BrowserView>();
    view.createController = options.createBrowserController;
    view.btnClose = &close;
    view.browserSize = page.rectTransform();
    view.packagedAssetsPath = options.packagedAssetsPath;
    view.runtime = options.runtime;
    // Hidden by its visibility too, not only by its object: a view made hidden counts as shown until written
    // hidden, and its first showing would then make no web view.
    view.SetVisibility(false);
    return view;
}

template <class View>
View& AddBrowserCloseView(Scene& scene, const char* name, Transform& parent, BrowserView& panel) {
    auto& object = RectTransform::Create(scene, name, &parent).sceneObject();
    object.SetActive(false);
    auto& view = object.AddComponent<View>();
    view.browserView = &panel;
    return view;
}

// The pop-up views over the window area, above everything else of the overlay: the download panel and the flood
// layer screen in a dialog of one size that fits a wide and a tall window, the browser panel over the whole area.
void BuildPopUps(Scene& scene, OverlayUIController& controller, Transform& safeArea,
                 const OverlayWindowBuilder::Options& options, MenuBarHeightFit& fit) {
    SceneUiBuilder ui(scene);
    auto& area = fit.StandOnBar(ui.Rect("PopUps", safeArea, SceneUiBuilder::kFill));
    auto& dialog =
        Placed(ui.Rect("Dialog", area, SceneUiBuilder::kFill), {0.5f, 0.5f}, {0.5f, 0.5f}, kDialogSize, {0.0f, 0.0f});
    controller.tileMapCacheDownloadView = &TileMapCacheDownloadPanelBuilder::Build(scene, dialog);
    controller.selectFloodLayerView = &SelectFloodLayerScreenBuilder::Build(scene, dialog, options.floodLayers);
    BrowserView& panel = BuildBrowserPanel(ui, area, options);
    auto& browser = AddBrowserCloseView<LocalizeBrowserView>(scene, "LocalizeBrowserView", area, panel);
    browser.runtime = options.runtime;
    browser.openUrl = options.openUrl;
    controller.localizeBrowserView = &browser;
    auto& refugeInfo = AddBrowserCloseView<RefugeInfoView>(scene, "RefugeInfoView", area, panel);
    refugeInfo.url = OverlayWindowBuilder::kRefugeInfoUrl;
    controller.refugeInfoView = &refugeInfo;
}

// The bar's background first, then the bars over it.
void BuildMenuBars(Scene& scene, OverlayUIController& controller, Transform& safeArea,
                   std::vector<MenuBoxBarDefinitions::Bar> bars, MenuBarHeightFit& fit) {
    SceneUiBuilder ui(scene);
    auto& background = ui.Panel("MenuBarBackground", safeArea, SceneUiBuilder::kFill, PanelStyle::kPaper);
    background.rectTransform()->SetAnchorMax({1.0f, 0.0f});
    fit.barBackground = background.rectTransform();
    for (std::size_t i = 0; i < bars.size(); ++i) {
        auto& bar = MenuBarSceneBuilder::Build(scene, safeArea, static_cast<int>(i));
        bar.menuBoxSettins = std::move(bars[i].menuBoxSettins);
        bar.menuBoxSpriteContainers = std::move(bars[i].menuBoxSpriteContainers);
        controller.menuBoxBarCtrls.emplace_back(&bar);
        fit.barRows.emplace_back(bar.layoutGroup);
        // The first bar is the current one until the screen starts with its own.
        bar.sceneObject().SetActive(i == 0);
    }
}

OverlayUIController& BuildController(Scene& scene, platform::Canvas& canvas) {
    auto& safeArea = SceneUiBuilder(scene).Rect("SafeArea", canvas.transform(), SceneUiBuilder::kFill);
    auto& controller = safeArea.sceneObject().AddComponent<OverlayUIController>();
    controller.overlayCanvasScaler = canvas.sceneObject().GetComponent<platform::CanvasScaler>();
    controller.overlaySafeAreaTr = &safeArea;
    return controller;
}

}  // namespace

OverARMapUIWindow& OverlayWindowBuilder::Build(Scene& scene, Options options) {
    auto& root = scene.CreateObject("OverARMapUIWindow");
    root.SetActive(false);
    auto& window = root.AddComponent<OverARMapUIWindow>();
    // It draws nothing itself: the canvas lies over every camera. Its rectangle says where the windows are.
    auto& camera = scene.CreateObject("Camera", &root.transform()).AddComponent<platform::Camera>();
    camera.clearFlags = platform::Camera::ClearFlags::Nothing;
    camera.cullingMask = 0;
    camera.depth = 1.0f;
    window.windowCamera = &camera;
    SceneUiBuilder ui(scene);
    platform::Canvas& canvas = ui.AddCanvas(&root.transform(), nullptr, 10);
    auto* scaler = canvas.sceneObject().GetComponent<platform::CanvasScaler>();
    scaler->referenceResolution = {kReferenceWidth, kReferenceWidth * 9.0f / 16.0f};
    scaler->matchWidthOrHeight = 0.0f;
    canvas.UpdateRootRect();

    OverlayUIController& controller = BuildController(scene, canvas);
    auto& safeArea = controller.transform();
    auto& fit = root.AddComponent<MenuBarHeightFit>();
    fit.canvas = &canvas;
    BuildWindowArea(scene, window, safeArea, options, fit);
    BuildMenuBars(scene, controller, safeArea, std::move(options.menuBars), fit);
    BuildPopUps(scene, controller, safeArea, options, fit);
    window.overlayUICtrl = &controller;
    return window;
}

std::vector<MenuBoxBarDefinitions::Bar> OverlayWindowBuilder::ReadMenuBars(const std::string& packagedAssetsPath,
                                                                           std::size_t barCount) {
    const std::string path = platform::JoinPath(packagedAssetsPath, MenuBoxBarDefinitions::kFileName);
    std::string text;
    try {
        text = platform::ReadTextFile(path, MenuBoxBarDefinitions::kFileName);
    } catch (const platform::IOException& e) {
        platform::EngineLog::Error(e.what());
    }
    return MenuBoxBarDefinitions::Read(text, barCount);
}

}  // namespace QUVO_Base
