#pragma once

#include <optional>
#include <vector>

#include "shell/IState.h"
#include "shell/SceneStateType.h"

namespace QUVO_Base {

class SceneStateOwner;
class SceneTransitionService;

// Base of the scene's four states, run for a SceneStateOwner (the application object). A state allows a change to
// the states its CreateCanNextStates() lists, or to any state when it lists none.
class SceneStateBase : public PelmoLib::States::IState<SceneStateOwner> {
  public:
    int StateNum() const final { return stateNum_; }
    void Initialize(int stateNum) final;
    bool CanChangeState(int nextStateNum) const final;

    void StateEnter(SceneStateOwner& owner) override { _owner = &owner; }
    void StateUpdate(SceneStateOwner& owner) override { (void)owner; }
    void StateExit(SceneStateOwner& owner) override { (void)owner; }

  protected:
    virtual std::optional<std::vector<SceneStateType>> CreateCanNextStates() { return std::nullopt; }
    SceneTransitionService& SceneTransSvs() const;

    SceneStateOwner* _owner = nullptr;

  private:
    std::optional<std::vector<SceneStateType>> canNextStates;
    int stateNum_ = 0;
};

}  // namespace QUVO_Base
