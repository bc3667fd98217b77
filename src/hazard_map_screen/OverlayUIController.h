#pragma once

#include <string>
#include <vector>

#include "base_map/TileMapCacheDownloadView.h"
#include "hazard_map_screen/LocalizeBrowserView.h"
#include "hazard_map_screen/MenuBoxBarController.h"
#include "hazard_map_screen/RefugeInfoView.h"
#include "hazard_data/SelectFloodLayerView.h"
#include "platform/core/Task.h"
#include "platform/core/math/Rect.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/RectTransform.h"
#include "shell/ViewBase.h"

namespace QUVO_Base {

// The overlay's menu bars, one per top-menu choice with one shown at a time, and its pop-up views.
class OverlayUIController : public PelmoLib::Views::ViewBase {
  public:
    // The overlay canvas's scaler gives the reference resolution.
    platform::Ref<platform::CanvasScaler> overlayCanvasScaler;
    platform::Ref<platform::RectTransform> overlaySafeAreaTr;
    platform::Ref<LocalizeBrowserView> localizeBrowserView;
    platform::Ref<RefugeInfoView> refugeInfoView;
    platform::Ref<TileMapCacheDownloadView> tileMapCacheDownloadView;
    platform::Ref<SelectFloodLayerView> selectFloodLayerView;
    std::vector<platform::Ref<MenuBoxBarController>> menuBoxBarCtrls;

    MenuBoxBarController* currentMenuBoxBarCtrl() const { return currentMenuBoxBarCtrl_.Get(); }

    // Builds every bar in order, barHeight being the fraction of the screen height; throws
    // InvalidOperationException "menuBoxBarCtrls:Size is zero !!" without bars.
    platform::Task<> CreateMenuBoxBar(float barHeight);
    // Shows the bar idx alone; an index without a bar hides them all and keeps the current one.
    void SetCurrentMenuBoxBar(int idx);
    // Resets every bar and hides the pop-up views.
    void ResetUIStates();
    // Fits the safe-area container to a safe area in pixels, origin bottom left.
    void SetOverlayCanvasSafeArea(const platform::Rect& safeArea);
    void ShowLocalizeBrowser(const std::string& url);
    void ShowRefugeInfoView(const std::string& htmlName, std::vector<std::string> refugeInfos);

  private:
    platform::Ref<MenuBoxBarController> currentMenuBoxBarCtrl_;
};

}  // namespace QUVO_Base
