#pragma once

#include "app/SceneStateBase.h"
#include "platform/core/EventToken.h"

namespace QUVO_Base {

// The top menu: runs the top menu presenter and enters the hazard map screen when it asks to be left.
class TopMenuSceneState : public SceneStateBase {
  public:
    void StateEnter(AppMainPresenter& owner) override;
    void StateExit(AppMainPresenter& owner) override;

  private:
    void SceneEndRequest();

    platform::EventToken endRequestToken_;
};

}  // namespace QUVO_Base
