/*
 * Divides the screen between the camera view, the map and the overlay. ChangeSplitType stores a
 * new mode and LayOut does the rest: it measures the screen, works out the cameras' viewport
 * rectangles as fractions of it, and only then writes them to the cameras and passes the mode to
 * the overlay. Changes of the screen run the same LayOut, so every size is computed afresh from
 * the screen and splitType_. The flood-depth flag is kept apart and applied again at the end of
 * each layout.
 */
#include "hazard_map_screen/WindowSplitController.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace QUVO_Base {

float WindowSplitController::MenuBoxBarHeightFor(float screenWidth, float screenHeight) {
    // The smaller limit wins. A 640 x 1000 screen gives min(128, 200) / 1000 = 0.128; a 1000 x 500
    // one gives min(200, 100) / 500 = 0.2.
    return std::min(screenWidth * kMenuBoxBarWidthRatio, screenHeight * kMenuBoxBarMaxHeightRatio) / screenHeight;
}

void WindowSplitController::Awake() {
    screenChanged_ = engine().screen().OnChanged.SubscribeScoped([this] {
        // Before the first layout no mode has been applied, so a screen change must not arrange
        // the windows yet.
        if (laidOut_) {
            LayOut();
        }
    });
}

// The callback captures this, so the subscription must not outlive the component.
void WindowSplitController::OnDestroy() { screenChanged_.Dispose(); }

void WindowSplitController::ChangeSplitType(WindowSplitType newSplitType) {
    if (newSplitType == splitType_) {
        return;
    }
    splitType_ = newSplitType;
    LayOut();
}

void WindowSplitController::LayOut() {
    laidOut_ = true;
    platform::Camera& arCamera = *arWindow->WindowCamera();
    platform::Camera& mapCamera = *mapWindow->WindowCamera();
    platform::Camera& overlayCamera = *overlayARMapUIWindow->WindowCamera();
    const auto& screen = engine().screen();
    const auto screenWidth = static_cast<float>(screen.width());
    const auto screenHeight = static_cast<float>(screen.height());
    menuBoxBarHeight_ = MenuBoxBarHeightFor(screenWidth, screenHeight);
    safeArea_ = screen.safeArea();
    // The safe area less the bar, as a fraction of the whole screen: a safe area of 900 pixels on
    // a 1000 pixel screen with a bar of 0.2 leaves 0.7.
    fullRectHeight_ = (safeArea_.height - menuBoxBarHeight_ * screenHeight) / screenHeight;

    platform::Rect arRect = arCamera.rect;
    platform::Rect mapRect = mapCamera.rect;
    platform::Rect overlayRect = overlayCamera.rect;
    const float y = 1.0f - (fullRectHeight_ + safeArea_.y / screenHeight);
    // All three views share one bottom edge. The map's height is missing from the next line
    // because it alone depends on the mode.
    overlayRect.y = mapRect.y = arRect.y = y;
    overlayRect.height = arRect.height = fullRectHeight_;
    // Drags steer the camera view where it shows; taken from its new rectangle, so a resize leaves none stale.
    platform::Rect controlRect = arRect;
    overlayARMapUIWindow->sceneObject().SetActive(splitType_ != WindowSplitType::None);
    switch (splitType_) {
        case WindowSplitType::None:
            arWindow->SetVisibility(false);
            mapWindow->SetVisibility(false);
            break;
        case WindowSplitType::Split_AR_Map:
            arWindow->SetVisibility(true);
            mapWindow->SetVisibility(true);
            // The camera view's own rectangle keeps the full height, so in the split the map's
            // rectangle overlaps its lower half.
            mapRect.height = fullRectHeight_ * 0.5f;
            // Only above the map half.
            controlRect.y = arRect.y + mapRect.height;
            break;
        case WindowSplitType::Full_AR:
            arWindow->SetVisibility(true);
            mapWindow->SetVisibility(false);
            break;
        case WindowSplitType::Full_Map:
            arWindow->SetVisibility(false);
            mapWindow->SetVisibility(true);
            mapRect.height = fullRectHeight_;
            break;
    }
    arWindow->SetControlCameraRect(controlRect);
    arCamera.rect = arRect;
    mapCamera.rect = mapRect;
    overlayCamera.rect = overlayRect;
    overlayARMapUIWindow->SetOverlayCanvasSafeArea(safeArea_);
    overlayARMapUIWindow->ChangeSplitType(splitType_);
    // Whether the legend shows depends on the mode too, so it is decided again after each layout.
    UpdateFloodDepthAreaMode();
}

void WindowSplitController::SetFloodDepthAreaMode(bool value) {
    floodDepthAreaMode = value;
    UpdateFloodDepthAreaMode();
}

void WindowSplitController::UpdateFloodDepthAreaMode() {
    arWindow->SetFloodDepthAreaMode(floodDepthAreaMode);
    overlayARMapUIWindow->SetLegendVisibility(!(splitType_ == WindowSplitType::Full_AR && floodDepthAreaMode));
}

namespace {

// None leaves the switch by break, so a value outside the enum also yields "None".
const char* SplitTypeName(WindowSplitType type) {
    switch (type) {
        case WindowSplitType::Split_AR_Map:
            return "Split_AR_Map";
        case WindowSplitType::Full_AR:
            return "Full_AR";
        case WindowSplitType::Full_Map:
            return "Full_Map";
        case WindowSplitType::None:
            break;
    }
    return "None";
}

}  // namespace

void WindowSplitController::Dump(nlohmann::json& out) const {
    out["splitType"] = SplitTypeName(splitType_);
    out["menuBoxBarHeight"] = menuBoxBarHeight_;
    out["floodDepthAreaMode"] = floodDepthAreaMode;
}

}  // namespace QUVO_Base
