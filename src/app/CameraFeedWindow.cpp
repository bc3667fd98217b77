#include "app/CameraFeedWindow.h"

#include <nlohmann/json.hpp>

namespace QUVO_Base {

void CameraFeedWindow::Start() {
    startHookRan_ = true;
    startedSubscription_ = arCameraCtrl->OnCameraStarted.SubscribeScoped([this] { started_ = true; });
    arCameraCtrl->StartCamera();
}

// Before the window's first start its start hook starts the feed anyway.
void CameraFeedWindow::RestartCamera() {
    started_ = false;
    if (startHookRan_) arCameraCtrl->StartCamera();
}

void CameraFeedWindow::Dump(nlohmann::json& out) const {
    WindowBase::Dump(out);
    out["cameraStarted"] = started_;
}

}  // namespace QUVO_Base
