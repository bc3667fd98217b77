/*
 * Drives the camera view's scene: device rotation, visible layers, camera picture and the
 * placement of layers around the user. A refresh request only sets a flag on the observer list,
 * and LateUpdate offers the list the converter, so requests within a frame merge. Scene references
 * are checked before use, so a window lacking some of them still works.
 */
#include "ar_view/ARWindow.h"

#include <nlohmann/json.hpp>

#include "platform/engine/SceneObject.h"

namespace QUVO_Base {

ARWindow::ARWindow() : observers_([this] { RefreshCoordinateRequest(); }) {}

void ARWindow::Start() {
    if (arCameraCtrl) {
        arCameraCtrl->StartCamera();
    }
    if (viewDragCtrl) {
        dragging_ = viewDragCtrl->OnDragging.SubscribeScoped([this](platform::Vector2 add) {
            if (OnAddCameraRotation.HasSubscribers()) {
                // A drag with add.x = 5 raises (0, -5): the yaw runs against the drag, and add.y
                // is ignored.
                OnAddCameraRotation.Raise({0.0f, -add.x});
            }
        });
    }
}

// The flood-depth objects turn with the heading and never tilt with the device.
void ARWindow::UpdateGyro(platform::Quaternion localRotation) {
    const platform::Vector3 e = localRotation.eulerAngles();
    if (gyroCameraTargetTrs) {
        gyroCameraTargetTrs->SetLocalEulerAngles(e);
    }
    if (gyroFloodingDepthTargetTrs) {
        gyroFloodingDepthTargetTrs->SetLocalEulerAngles({0.0f, e.y, 0.0f});
    }
}

void ARWindow::Appeared() {
    WindowBase::Appeared();
    if (arCameraCtrl) {
        arCameraCtrl->PauseCamera(false);
    }
    // SetLocation does not request a refresh itself, so a location set while the window was hidden
    // reaches the observers through this request.
    RefreshCoordinateRequest();
}

void ARWindow::DisAppeared() {
    WindowBase::DisAppeared();
    if (arCameraCtrl) {
        arCameraCtrl->PauseCamera(true);
    }
}

void ARWindow::LateUpdate() {
    WindowBase::LateUpdate();
    observers_.Deliver(coordinatesConverter_);
}

// In flood-depth mode only the flood-depth display and its vertical drag remain.
void ARWindow::SetFloodDepthAreaMode(bool value) {
    // Passing false reverses each of these switches, so the same method also leaves the mode.
    if (grid) {
        grid->sceneObject().SetActive(!value);
    }
    if (hazardAreaContainer) {
        hazardAreaContainer->sceneObject().SetActive(!value);
    }
    if (hazardIconContainer) {
        hazardIconContainer->sceneObject().SetActive(!value);
    }
    if (floodDepthCtrl) {
        floodDepthCtrl->SetVisibility(value);
    }
    if (viewDragCtrl) {
        viewDragCtrl->SetCanControl(!value);
    }
}

void ARWindow::SetFloodDepthInfo(const std::optional<FloodDepthInfo>& info) {
    if (floodDepthCtrl) {
        floodDepthCtrl->SetFloodDepthInfo(info);
    }
}

void ARWindow::SetControlCameraRect(const platform::Rect& rect) {
    if (floodDepthCtrl) {
        floodDepthCtrl->SetControlCameraRect(rect);
    }
    if (viewDragCtrl) {
        viewDragCtrl->SetControlCameraRect(rect);
    }
}

void ARWindow::Dump(nlohmann::json& out) const {
    WindowBase::Dump(out);
    const auto& square = coordinatesConverter_;
    // The midpoint of opposite corners gives the location back: 10.0 and 10.2 yield 10.1. Before
    // the first location it is (0, 0).
    out["location"] = {(square.tlx() + square.brx()) / 2.0, (square.tly() + square.bry()) / 2.0};
}

}  // namespace QUVO_Base
