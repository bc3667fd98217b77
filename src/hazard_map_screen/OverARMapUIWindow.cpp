/*
 * Stands between the screen's widgets and the code that acts on them. Presses in the current menu
 * bar arrive as a state, are logged, and are then translated by item code into one of the window's
 * events or into a call on an overlay view. In the other direction, setters push GPS, loading,
 * legend, icon name and split layout states into the widgets. One menu bar at a time is listened
 * to, so changing bars has to go through SetCurrentMenuBoxBar, which moves the subscription along
 * with the bar.
 */
#include "hazard_map_screen/OverARMapUIWindow.h"

#include <exception>
#include <utility>

#include "hazard_map_screen/MenuCustomCode.h"
#include "platform/core/EngineLog.h"
#include "platform/core/Exceptions.h"
#include "platform/core/math/Quaternion.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/core/TextFields.h"

namespace QUVO_Base {
namespace {

constexpr const char* kSelectFloodLayerCode = "selectFloodLayer";

// For operations that are meaningless without a bar: a missing one becomes an exception naming the
// cause. SetIsGpsOn tests for the bar itself instead, since it may run before the bars are built.
MenuBoxBarController& Checked(MenuBoxBarController* bar) {
    if (bar == nullptr) {
        throw platform::NullReferenceException("no current menu bar");
    }
    return *bar;
}

// The cast is to a reference, so a component whose transform is not a RectTransform raises
// std::bad_cast.
platform::RectTransform& RectOf(const platform::Component& component) {
    return dynamic_cast<platform::RectTransform&>(component.transform());
}

}  // namespace

void OverARMapUIWindow::Awake() {
    WindowBase::Awake();
    subscriptions_.Add(iconNamePanel->OnSelected.SubscribeScoped([this] { OnIconNameSelected.Raise(); }));
    if (selectTimePanel) {
        subscriptions_.Add(selectTimePanel->OnTimeSelected.SubscribeScoped([this](const std::string& code) {
            // The code is parsed only when somebody listens. The single layer is wrapped in a list
            // because the event carries a whole set of layers.
            if (OnChangAllHazardLayers.HasSubscribers()) {
                OnChangAllHazardLayers.Raise(std::vector<HazardLayerId>{MenuCustomCode::LayerId(code)});
            }
        }));
    }
    if (overlayUICtrl->selectFloodLayerView) {
        subscriptions_.Add(overlayUICtrl->selectFloodLayerView->OnChangHazardLayer.SubscribeScoped(
            [this](HazardLayerId layerId) { OnFloodLayerChosen(layerId); }));
    }
    // Both split buttons share one handler, as either of them leads back to the split layout. A
    // button that is not set is skipped.
    const std::pair<platform::Ref<platform::Button>, void (OverARMapUIWindow::*)()> buttons[] = {
        {btnARFull, &OverARMapUIWindow::OnARFullBtnClicked},
        {btnMapFull, &OverARMapUIWindow::OnMapFullBtnClicked},
        {btnARSplit, &OverARMapUIWindow::OnWindowSplitBtnClicked},
        {btnMapSplit, &OverARMapUIWindow::OnWindowSplitBtnClicked},
    };
    for (const auto& [button, clicked] : buttons) {
        if (button) {
            // The init capture copies the member pointer into the handler, which outlives this
            // loop and its local table.
            subscriptions_.Add(button->onClick.SubscribeScoped([this, clicked = clicked] { (this->*clicked)(); }));
        }
    }
}

void OverARMapUIWindow::OnDestroy() {
    // The bar's token is held apart from subscriptions_, so disposing of those would leave the bar
    // calling a destroyed window.
    UnsubscribeCurrentBar();
    subscriptions_.Dispose();
}

void OverARMapUIWindow::Update() {
    if (imgDbLoading && imgDbLoading->sceneObject().activeInHierarchy()) {
        auto& turned = imgDbLoading->transform();
        // Multiplying by the frame time makes the speed degrees per second, whatever the frame
        // rate.
        const float degrees = kDbLoadingTurnSpeed * engine().time().deltaTime;
        turned.SetLocalRotation(turned.localRotation() * platform::Quaternion::Euler({0.0f, 0.0f, degrees}));
    }
}

platform::Task<> OverARMapUIWindow::CreateMenuBoxBar(float barHeight) {
    // Subscribing waits for the build to finish, since the current bar is looked up only then.
    co_await overlayUICtrl->CreateMenuBoxBar(barHeight);
    SubscribeCurrentBar();
}

void OverARMapUIWindow::SetCurrentMenuBoxBar(int idx) {
    // The old bar is released before the switch, so its presses no longer reach this window.
    UnsubscribeCurrentBar();
    overlayUICtrl->SetCurrentMenuBoxBar(idx);
    SubscribeCurrentBar();
}

void OverARMapUIWindow::SubscribeCurrentBar() {
    // The bar is remembered here so that unsubscribing reaches the one that issued the token, even
    // if the overlay has another current bar by then. With no current bar nothing is subscribed.
    subscribedBar_ = overlayUICtrl->currentMenuBoxBarCtrl();
    if (subscribedBar_) {
        barToken_ = subscribedBar_->OnMenuBoxItemSelected.Subscribe(
            [this](MenuBoxItemState state) { OnMenuBoxItemSelected(state); });
    }
}

void OverARMapUIWindow::UnsubscribeCurrentBar() {
    if (subscribedBar_) {
        subscribedBar_->OnMenuBoxItemSelected.Unsubscribe(barToken_);
    }
    // Clearing both fields makes a repeated call do nothing.
    subscribedBar_ = nullptr;
    barToken_ = {};
}

void OverARMapUIWindow::ChangeMenuBoxItemState(const MenuBoxItemState& state) {
    Checked(overlayUICtrl->currentMenuBoxBarCtrl()).ChangeMenuBoxItemState(state);
}

void OverARMapUIWindow::ChangeMenuBoxItemNum(const MenuBoxItemIndex& index) {
    Checked(overlayUICtrl->currentMenuBoxBarCtrl()).ChangeMenuBoxItemIndex(index);
}

int OverARMapUIWindow::GetMenuBoxSelectLastIdx() const {
    return Checked(overlayUICtrl->currentMenuBoxBarCtrl()).GetMenuBoxSelectLastIdx();
}

int OverARMapUIWindow::GetMenuBoxSelectItemIdx(int menuBoxIdx) const {
    return Checked(overlayUICtrl->currentMenuBoxBarCtrl()).GetMenuBoxSelectItemIdx(menuBoxIdx);
}

void OverARMapUIWindow::SetIsGpsOn(bool value) {
    // The flag is stored first, so it holds the new value even when there is no bar to show it.
    _isGpsOn = value;
    // Before the bars are built there is no toggle to show it.
    if (auto* bar = overlayUICtrl->currentMenuBoxBarCtrl()) {
        bar->ChangeMenuBoxItemState({value, MenuItemCode::Gps, ""});
    }
}

bool OverARMapUIWindow::isDbLoading() const { return imgDbLoading->sceneObject().activeSelf(); }

void OverARMapUIWindow::SetIsDbLoading(bool value) {
    // A fade still running from an earlier call is stopped first; otherwise it would keep writing
    // the image's alpha alongside the new one.
    dbLoadingSep.Kill();
    imgDbLoading->sceneObject().SetActive(value);
    if (!value) {
        // The turn that Update has built up is undone, so the next showing starts upright.
        imgDbLoading->transform().SetLocalRotation(platform::Quaternion::Identity());
        return;
    }
    // The tween callback captures this reference rather than the window, and tests it on each step
    // because the image can be destroyed while the fade is running.
    const platform::Ref<platform::Image> image = imgDbLoading;
    image->color = platform::Color(1.0f, 1.0f, 1.0f, 0.0f);
    dbLoadingSep = platform::TweenSequence();
    dbLoadingSep
        .Append(0.0f, kDbLoadingAlpha, kDbLoadingFadeSeconds, platform::Ease::Linear,
                [image](float alpha) {
                    if (image) {
                        image->color = platform::Color(1.0f, 1.0f, 1.0f, alpha);
                    }
                })
        .Play();
}

void OverARMapUIWindow::SetLegendVisibility(bool value) { hazardLegendCtrl->sceneObject().SetActive(value); }

void OverARMapUIWindow::SetIconNamePanelInfo(const std::string& name, int distance, float direction,
                                             bool canSelectable) {
    iconNamePanel->SetIconName(name);
    iconNamePanel->SetDistance(distance, direction);
    iconNamePanel->SetCanSelectable(canSelectable);
    // An empty name hides the whole panel, so callers need no separate call for that.
    iconNamePanel->sceneObject().SetActive(!name.empty());
}

void OverARMapUIWindow::ShowRefugeInfoView(const std::string& htmlName, std::vector<std::string> infos) {
    overlayUICtrl->ShowRefugeInfoView(htmlName, std::move(infos));
}

void OverARMapUIWindow::SetOverlayCanvasSafeArea(const platform::Rect& safeArea) {
    overlayUICtrl->SetOverlayCanvasSafeArea(safeArea);
}

// Switches all four layout buttons off, then turns on just those that lead out of the new layout:
// the split view offers both full views, and a full view offers its own split button. The chosen
// case also picks the element that the legend is aligned to.
void OverARMapUIWindow::ChangeSplitType(WindowSplitType newSplitType) {
    for (const auto& button : {btnMapFull, btnARFull, btnARSplit, btnMapSplit}) {
        button->sceneObject().SetActive(false);
    }
    iconNamePanel->SetIsDistanseArrowVisible(true);
    platform::RectTransform* reference = nullptr;
    float anchorY = 0.0f;
    switch (newSplitType) {
        case WindowSplitType::Split_AR_Map:
            btnMapFull->sceneObject().SetActive(true);
            btnARFull->sceneObject().SetActive(true);
            reference = &RectOf(*btnMapFull);
            // In the split layout the icon name panel is anchored at the height of this button's
            // upper anchor; in the other layouts anchorY stays 0.
            anchorY = reference->anchorMax().y;
            break;
        case WindowSplitType::Full_Map:
            btnMapSplit->sceneObject().SetActive(true);
            reference = &RectOf(*txtCurrentPlace);
            // The map shows no heading to point against.
            iconNamePanel->SetIsDistanseArrowVisible(false);
            break;
        case WindowSplitType::Full_AR:
            btnARSplit->sceneObject().SetActive(true);
            reference = &RectOf(*txtCurrentPlace);
            break;
        case WindowSplitType::None:
            break;
    }
    iconNamePanel->SetPositionY(0.0f, anchorY, anchorY);
    // The legend is placed at the lower edge of the reference element, under the same vertical
    // anchors. A rect with yMin -20 at anchored y 100 gives 80. For None there is no reference and
    // the legend stays where it was.
    if (reference != nullptr) {
        hazardLegendCtrl->SetPositionY(reference->rect().yMin() + reference->anchoredPosition().y,
                                       reference->anchorMin().y, reference->anchorMax().y);
    }
}

void OverARMapUIWindow::ResetUIStates() {
    SetCurrentPlace("");
    SetIsDbLoading(false);
    SetIsGpsOn(false);
    if (selectTimePanel) {
        selectTimePanel->SetVisibility(false);
    }
    hazardLegendCtrl->LoadLegendImage("");
    SetIconNamePanelInfo("", 0, 0.0f, false);
    overlayUICtrl->ResetUIStates();
}

void OverARMapUIWindow::HideHazardLayerUI() {
    if (selectTimePanel) {
        selectTimePanel->SetVisibility(false);
    }
}

TileMapCacheDownloadView* OverARMapUIWindow::TileMapCacheDownloadView() const {
    return overlayUICtrl->tileMapCacheDownloadView.Get();
}

QUVO_Base::SelectFloodLayerView* OverARMapUIWindow::SelectFloodLayerView() const {
    return overlayUICtrl->selectFloodLayerView.Get();
}

void OverARMapUIWindow::OnFloodLayerChosen(HazardLayerId layerId) {
    // The picture changes first, and a missing bar throws here, before the time panel is hidden or
    // listeners are told of the new layer.
    Checked(overlayUICtrl->currentMenuBoxBarCtrl()).ChangeMenuBoxSprite(1, kSelectFloodLayerCode, layerId.value());
    HideHazardLayerUI();
    OnChangAllHazardLayers.Raise(std::vector<HazardLayerId>{layerId});
}

void OverARMapUIWindow::OnMenuBoxItemSelected(const MenuBoxItemState& state) {
    platform::EngineLog::Info("Select MenuBox:" + MenuItemCodeName(state.itemCode) + ":" + state.customCode + ":" +
                              (state.isToggleOn ? "True" : "False"));
    try {
        Dispatch(state);
    } catch (const std::exception& e) {
        platform::EngineLog::Error(std::string("OnMenuBoxItemSelected:") + e.what());
        // The error is logged and passed on, so a malformed custom code still reaches whoever
        // raised the press.
        throw;
    }
}

// Parameters are read only for an event that has subscribers.
void OverARMapUIWindow::Dispatch(const MenuBoxItemState& state) {
    const std::string& code = state.customCode;
    switch (state.itemCode) {
        case MenuItemCode::Gps:
            OnChangeGpsEnable.Raise(state.isToggleOn);
            return;
        case MenuItemCode::LaunchApp:
            OnLaunchApp.Raise(code);
            return;
        case MenuItemCode::ShowBrowser:
            overlayUICtrl->ShowLocalizeBrowser(code);
            return;
        case MenuItemCode::GotoTop:
            OnGotoTopMenu.Raise();
            return;
        case MenuItemCode::GotoLocation:
            if (OnGotoLocation.HasSubscribers()) {
                OnGotoLocation.Raise(MenuCustomCode::Location(code));
            }
            return;
        case MenuItemCode::ChangeMap:
            if (OnChangeTileMapType.HasSubscribers()) {
                OnChangeTileMapType.Raise(MenuCustomCode::MapType(code));
            }
            return;
        case MenuItemCode::ChangeAllHazardLayers:
            RaiseLayers(OnChangAllHazardLayers, state);
            return;
        case MenuItemCode::DownloadCacheMap:
            OnStartCacheMap.Raise();
            return;
        case MenuItemCode::DeleteCacheMap:
            OnDeleteCacheMap.Raise();
            return;
        case MenuItemCode::ChangeHazardLayerMultiTime:
            if (selectTimePanel) {
                // The panel gets this item's codes before its time is reset and entry 0 is
                // selected. A code that comes back through OnTimeSelected is read as one layer
                // identifier by the handler in Awake.
                selectTimePanel->SetVisibility(true);
                std::vector<std::string> codes;
                for (const auto field : platform::CommaFields(code)) {
                    codes.emplace_back(field);
                }
                selectTimePanel->SetSelectCodes(std::move(codes));
                selectTimePanel->ResetTimeNum();
                selectTimePanel->SelectTimeNum(0);
            }
            return;
        case MenuItemCode::AllCustomCode:
            // Only the part before the first '|' is compared. Without a '|', find returns npos and
            // substr takes the whole code, so "selectFloodLayer" and "selectFloodLayer|x" both
            // open the view, while other codes do nothing.
            if (std::string_view(code).substr(0, code.find('|')) == kSelectFloodLayerCode) {
                overlayUICtrl->selectFloodLayerView->SetVisibility(true);
            }
            return;
        case MenuItemCode::AddHazardLayer: {
            HideHazardLayerUI();
            // One item code serves both directions: switched on it adds the layer, switched off it
            // removes the same one. RemovHazardLayer below removes regardless of the toggle state.
            const auto& event = state.isToggleOn ? OnAddHazardLayer : OnRemoveHazardLayer;
            if (event.HasSubscribers()) {
                event.Raise(MenuCustomCode::LayerId(code));
            }
            return;
        }
        case MenuItemCode::RemovHazardLayer:
            HideHazardLayerUI();
            if (OnRemoveHazardLayer.HasSubscribers()) {
                OnRemoveHazardLayer.Raise(MenuCustomCode::LayerId(code));
            }
            return;
        case MenuItemCode::ChangeAreaHazardLayer:
            RaiseLayers(OnChangAreaHazardLayers, state);
            return;
        case MenuItemCode::ChangeIconHazardLayer:
            RaiseLayers(OnChangIconHazardLayers, state);
            return;
        case MenuItemCode::ResetLocation:
            OnResetLocation.Raise();
            return;
        // There is no default case; a value outside the enumeration leaves the switch without any
        // effect.
        case MenuItemCode::None:
            return;
    }
}

// Switched off, the item clears the layers of its kind.
void OverARMapUIWindow::RaiseLayers(const platform::Event<HazardLayerIds>& event, const MenuBoxItemState& state) {
    // The time panel is hidden even when nobody listens to the event.
    HideHazardLayerUI();
    if (!event.HasSubscribers()) {
        return;
    }
    // With "1,3" an item that is on sends layers 1 and 3. One that is off sends nullopt, and its
    // custom code is not read at all.
    event.Raise(state.isToggleOn ? HazardLayerIds(MenuCustomCode::LayerIds(state.customCode)) : std::nullopt);
}

}  // namespace QUVO_Base
