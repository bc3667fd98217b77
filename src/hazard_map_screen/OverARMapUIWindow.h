#pragma once

#include <optional>
#include <string>
#include <vector>

#include "hazard_data/HazardLayerId.h"
#include "hazard_map_screen/MenuBoxItemIndex.h"
#include "hazard_map_screen/MenuBoxItemState.h"
#include "hazard_map_screen/OverlayUIController.h"
#include "hazard_map_screen/SelectTimePanel.h"
#include "layer_presentation/HazardLegendController.h"
#include "layer_presentation/IconNamePanel.h"
#include "platform/core/CompositeDisposable.h"
#include "platform/core/Event.h"
#include "platform/core/EventToken.h"
#include "platform/core/Task.h"
#include "platform/core/math/Rect.h"
#include "platform/core/math/Vector2.h"
#include "platform/engine/Ref.h"
#include "platform/engine/tween/TweenSequence.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "shell/TileMapType.h"
#include "shell/WindowBase.h"
#include "shell/WindowSplitType.h"

namespace QUVO_Base {

// The window over the camera view and the map: the menu bar, the split buttons, the loading indicator, the place
// label, the legend, the selected facility's panel and the pop-up views. Every user action becomes one event for
// the screen's presenter; the window never changes layers or the map itself.
class OverARMapUIWindow : public PelmoLib::Views::WindowBase {
  public:
    using HazardLayerIds = std::optional<std::vector<HazardLayerId>>;

    // Degrees the loading indicator turns per second.
    static constexpr float kDbLoadingTurnSpeed = 150.0f;
    static constexpr float kDbLoadingAlpha = 0.75f;
    static constexpr float kDbLoadingFadeSeconds = 0.25f;

    platform::Ref<IconNamePanel> iconNamePanel;
    // May be left out of the scene.
    platform::Ref<SelectTimePanel> selectTimePanel;
    platform::Ref<platform::Button> btnMapFull;
    platform::Ref<platform::Button> btnARFull;
    platform::Ref<platform::Button> btnARSplit;
    platform::Ref<platform::Button> btnMapSplit;
    platform::Ref<platform::Image> imgDbLoading;
    platform::Ref<platform::Text> txtCurrentPlace;
    platform::Ref<HazardLegendController> hazardLegendCtrl;
    platform::Ref<OverlayUIController> overlayUICtrl;

    platform::Event<WindowSplitType> OnChangeWindowSplit;
    platform::Event<TileMapType> OnChangeTileMapType;
    // None clears the layers of that kind.
    platform::Event<HazardLayerIds> OnChangAllHazardLayers;
    platform::Event<HazardLayerIds> OnChangAreaHazardLayers;
    platform::Event<HazardLayerIds> OnChangIconHazardLayers;
    platform::Event<HazardLayerId> OnAddHazardLayer;
    platform::Event<HazardLayerId> OnRemoveHazardLayer;
    platform::Event<bool> OnChangeGpsEnable;
    platform::Event<> OnGotoTopMenu;
    platform::Event<> OnResetLocation;
    platform::Event<> OnDeleteCacheMap;
    platform::Event<> OnStartCacheMap;
    platform::Event<> OnIconNameSelected;
    // x = longitude, y = latitude.
    platform::Event<platform::Vector2> OnGotoLocation;
    // The app's URL scheme name.
    platform::Event<std::string> OnLaunchApp;

    // barHeight is the fraction of the screen height.
    platform::Task<> CreateMenuBoxBar(float barHeight);
    void SetCurrentMenuBoxBar(int idx);
    void ChangeMenuBoxItemState(const MenuBoxItemState& state);
    void ChangeMenuBoxItemNum(const MenuBoxItemIndex& index);
    int GetMenuBoxSelectLastIdx() const;
    int GetMenuBoxSelectItemIdx(int menuBoxIdx) const;

    bool isGpsOn() const { return _isGpsOn; }
    // The current bar's GPS toggle shows the value.
    void SetIsGpsOn(bool value);
    bool isDbLoading() const;
    // Shows the indicator, fading it in, or hides it.
    void SetIsDbLoading(bool value);
    void SetLegendImageFilePath(const std::string& value) { hazardLegendCtrl->LoadLegendImage(value); }
    void SetLegendVisibility(bool value);
    void SetCurrentPlace(const std::string& value) { txtCurrentPlace->text = value; }
    // An empty name hides the panel, whatever the rest.
    void SetIconNamePanelInfo(const std::string& name, int distance, float direction, bool canSelectable);
    void ShowRefugeInfoView(const std::string& htmlName, std::vector<std::string> infos);
    void SetOverlayCanvasSafeArea(const platform::Rect& safeArea);
    // Shows the split buttons of the mode and places the facility panel and the legend beside them.
    void ChangeSplitType(WindowSplitType newSplitType);
    void ResetUIStates();
    void HideHazardLayerUI();

    QUVO_Base::TileMapCacheDownloadView* TileMapCacheDownloadView() const;
    QUVO_Base::SelectFloodLayerView* SelectFloodLayerView() const;

    void OnARFullBtnClicked() { OnChangeWindowSplit.Raise(WindowSplitType::Full_AR); }
    void OnMapFullBtnClicked() { OnChangeWindowSplit.Raise(WindowSplitType::Full_Map); }
    void OnWindowSplitBtnClicked() { OnChangeWindowSplit.Raise(WindowSplitType::Split_AR_Map); }

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    // Logs the choice, then raises the event its code stands for; a malformed custom code throws, logged.
    void OnMenuBoxItemSelected(const MenuBoxItemState& state);
    void Dispatch(const MenuBoxItemState& state);
    void RaiseLayers(const platform::Event<HazardLayerIds>& event, const MenuBoxItemState& state);
    void OnFloodLayerChosen(HazardLayerId layerId);
    void SubscribeCurrentBar();
    void UnsubscribeCurrentBar();

    platform::TweenSequence dbLoadingSep;
    bool _isGpsOn = false;
    platform::Ref<MenuBoxBarController> subscribedBar_;
    platform::EventToken barToken_{};
    platform::CompositeDisposable subscriptions_;
};

}  // namespace QUVO_Base
