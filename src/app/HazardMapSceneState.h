#pragma once

#include "app/SceneStateBase.h"
#include "platform/core/EventToken.h"

namespace QUVO_Base {

// The hazard map screen: runs its presenter and returns to the top menu when it asks to be left.
class HazardMapSceneState : public SceneStateBase {
  public:
    void StateEnter(AppMainPresenter& owner) override;
    void StateExit(AppMainPresenter& owner) override;

  private:
    void OnSceneEndRequest();

    platform::EventToken endRequestToken_;
};

}  // namespace QUVO_Base
