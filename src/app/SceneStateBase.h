#pragma once

#include <optional>
#include <vector>

#include "shell/IState.h"
#include "shell/SceneStateType.h"

namespace QUVO_Base {

class AppMainPresenter;
class SceneTransitionService;

// Base of the scene's four states, run for the application object. A state allows a change to the states its
// CreateCanNextStates() lists, or to any state when it lists none.
class SceneStateBase : public PelmoLib::States::IState<AppMainPresenter> {
  public:
    int StateNum() const final { return stateNum_; }
    void Initialize(int stateNum) final;
    bool CanChangeState(int nextStateNum) const final;

    void StateEnter(AppMainPresenter& owner) override { _owner = &owner; }
    void StateUpdate(AppMainPresenter& owner) override { (void)owner; }
    void StateExit(AppMainPresenter& owner) override { (void)owner; }

  protected:
    virtual std::optional<std::vector<SceneStateType>> CreateCanNextStates() { return std::nullopt; }
    SceneTransitionService& SceneTransSvs() const;

    AppMainPresenter* _owner = nullptr;

  private:
    std::optional<std::vector<SceneStateType>> canNextStates;
    int stateNum_ = 0;
};

}  // namespace QUVO_Base
