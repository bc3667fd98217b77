#pragma once

#include "platform/core/EventToken.h"
#include "shell/SceneStateBase.h"

namespace QUVO_Base {

// The top menu: runs the top menu presenter and enters the hazard map screen when it asks to be left.
class TopMenuSceneState : public SceneStateBase {
  public:
    void StateEnter(SceneStateOwner& owner) override;
    void StateExit(SceneStateOwner& owner) override;

  private:
    void SceneEndRequest();

    platform::EventToken endRequestToken_;
};

}  // namespace QUVO_Base
