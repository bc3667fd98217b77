#pragma once

#include "ar_view/ARCameraController.h"
#include "platform/core/Disposable.h"
#include "platform/engine/Ref.h"
#include "shell/WindowBase.h"

namespace QUVO_Base {

// The camera picture of the hazard map screen until the screen's camera view lands: a small view at the upper
// right of the map, which starts the feed when it first shows and pauses and resumes it as it is hidden and shown.
class CameraFeedWindow : public PelmoLib::Views::WindowBase {
  public:
    platform::Ref<ARCameraController> arCameraCtrl;

    // Whether the feed has started since the last (re)start.
    bool IsCameraStarted() const { return started_; }
    // Starts the feed again from its permission, as a changed camera source needs.
    void RestartCamera();

    void Dump(nlohmann::json& out) const override;

  protected:
    void Start() override;
    void Appeared() override { arCameraCtrl->PauseCamera(false); }
    void DisAppeared() override { arCameraCtrl->PauseCamera(true); }

  private:
    bool started_ = false;
    bool startHookRan_ = false;
    platform::Disposable startedSubscription_;
};

}  // namespace QUVO_Base
