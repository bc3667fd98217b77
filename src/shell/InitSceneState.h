#pragma once

#include "platform/core/EventToken.h"
#include "shell/SceneStateBase.h"

namespace QUVO_Base {

// The start screen: shows the start window and starts the scene initialisation; offers the next button once that
// has finished, and asks for the top menu in the first frame after the button was pressed. A failure while entering
// turns into the Error state.
class InitSceneState : public SceneStateBase {
  public:
    enum class InitType { None = 0, SceneInit = 1, WaitGotoNext = 2, Finished = 3, Error = 4 };

    void StateEnter(SceneStateOwner& owner) override;
    void StateUpdate(SceneStateOwner& owner) override;
    void StateExit(SceneStateOwner& owner) override;

    InitType initType = InitType::None;

  private:
    void GotoNext() { initType = InitType::Finished; }

    platform::EventToken gotoNextToken_;
};

}  // namespace QUVO_Base
