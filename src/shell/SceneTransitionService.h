#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "shell/SceneStateBase.h"
#include "shell/SceneStateType.h"
#include "shell/ServiceBase.h"
#include "shell/StateMachine.h"

namespace QUVO_Base {

// Owns the four scene states and performs every change of the screen state, logging each. A request made from
// inside an enter or exit runs at once, nested in the first.
class SceneTransitionService : public ServiceBase {
  public:
    using Machine = PelmoLib::States::StateMachine<SceneStateOwner>;

    explicit SceneTransitionService(Machine& sceneStateMachine) : sceneStateMachine(sceneStateMachine) {}

    void ChangeSceneRequest(SceneStateType newState);
    void InitSceneEnded(bool isInitSuccess);
    SceneStateType CurrentSceneState() const { return currentSceneState_; }
    // The registered state object of a type; null for None.
    SceneStateBase* State(SceneStateType type) const;

  protected:
    // Registers the states and enters Init.
    void Initializing() override;

  private:
    Machine& sceneStateMachine;
    std::vector<std::pair<SceneStateType, std::unique_ptr<SceneStateBase>>> sceneStates;
    SceneStateType currentSceneState_ = SceneStateType::None;
};

}  // namespace QUVO_Base
