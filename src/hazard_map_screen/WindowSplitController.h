#pragma once

#include "ar_view/ARWindow.h"
#include "base_map/MapWindow.h"
#include "hazard_map_screen/OverARMapUIWindow.h"
#include "platform/core/Disposable.h"
#include "platform/core/math/Rect.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "shell/WindowSplitType.h"

namespace QUVO_Base {

// Arranges the camera view, the map and the overlay for a split mode: the window cameras share the screen above
// the menu bar, inside the device's safe area; in the split the map takes the lower half. Once a mode is set, a
// change of the screen's size or safe area lays it out again at once. The map fits its camera's size to its
// rectangle itself.
class WindowSplitController : public platform::Component {
  public:
    // Set in the scene.
    platform::Ref<ARWindow> arWindow;
    platform::Ref<MapWindow> mapWindow;
    platform::Ref<OverARMapUIWindow> overlayARMapUIWindow;

    // The menu bar is a fifth of the screen width high, and in a window wider than tall no more than a fifth of its
    // height: a bar as high as a phone's would leave the split's two views too low for their panels.
    static constexpr float kMenuBoxBarWidthRatio = 128.0f / 640.0f;
    static constexpr float kMenuBoxBarMaxHeightRatio = 0.2f;

    // The menu bar's height as a fraction of the height of a screen of this size.
    static float MenuBoxBarHeightFor(float screenWidth, float screenHeight);

    WindowSplitType splitType() const { return splitType_; }
    // The menu bar's height as a fraction of the screen height.
    float menuBoxBarHeight() const { return menuBoxBarHeight_; }
    float fullRectHeight() const { return fullRectHeight_; }
    const platform::Rect& safeArea() const { return safeArea_; }

    // Asking for the current mode changes nothing, not even the fit to the safe area.
    void ChangeSplitType(WindowSplitType newSplitType);
    void SetFloodDepthAreaMode(bool value);

    void Dump(nlohmann::json& out) const override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    // Fits the windows of splitType_ to the screen as it is now.
    void LayOut();
    // The camera view's flood-depth mode; in the camera view alone the legend gives way to the flood display.
    void UpdateFloodDepthAreaMode();

    float fullRectHeight_ = 0.9f;
    float menuBoxBarHeight_ = 0.0f;
    platform::Rect safeArea_;
    WindowSplitType splitType_ = WindowSplitType::Split_AR_Map;
    bool floodDepthAreaMode = false;
    bool laidOut_ = false;
    platform::Disposable screenChanged_;
};

}  // namespace QUVO_Base
