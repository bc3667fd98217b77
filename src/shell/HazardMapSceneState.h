#pragma once

#include "platform/core/EventToken.h"
#include "shell/SceneStateBase.h"

namespace QUVO_Base {

// The hazard map screen: runs its presenter and returns to the top menu when it asks to be left.
class HazardMapSceneState : public SceneStateBase {
  public:
    void StateEnter(SceneStateOwner& owner) override;
    void StateExit(SceneStateOwner& owner) override;

  private:
    void OnSceneEndRequest();

    platform::EventToken endRequestToken_;
};

}  // namespace QUVO_Base
