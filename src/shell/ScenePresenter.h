#pragma once

#include "platform/core/Event.h"
#include "platform/core/ReactiveProperty.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector3.h"
#include "shell/PresenterBase.h"

namespace PelmoLib::Presenters {

// A presenter of one screen: the scene states start and end it, and it asks to be left through OnSceneEndRequest.
class ScenePresenter : public PresenterBase {
  public:
    platform::Event<> OnSceneEndRequest;

    // Whether the user may operate the screen; false until the screen starts.
    platform::ReactiveProperty<bool>& CanOperation() { return canOperation_; }

    // Position and rotation carry no meaning in this application.
    void StartScene(bool canOperation) {
        StartScene(platform::Vector3::zero(), platform::Quaternion::Identity(), canOperation);
    }
    virtual void StartScene(platform::Vector3 position, platform::Quaternion rotation, bool canOperation);
    virtual void EndScene() { isSceneStarted_ = false; }
    virtual void PauseScene(bool pause) { isScenePause_ = pause; }
    // Shows or hides the screen's windows.
    virtual void SetVisibility(bool visibility) { (void)visibility; }

  protected:
    bool IsSceneStarted() const { return isSceneStarted_; }
    bool IsScenePause() const { return isScenePause_; }
    void InvokeSceneEndRequest() { OnSceneEndRequest.Raise(); }

  private:
    bool isSceneStarted_ = false;
    bool isScenePause_ = false;
    platform::ReactiveProperty<bool> canOperation_{false};
};

}  // namespace PelmoLib::Presenters
