/*
 * Builds the scene states and sends each change through the state machine, which exits the old
 * state and enters the new one. The end of Init and the screens' end requests meet in
 * ChangeSceneRequest(), which checks, records, changes and logs in that order.
 */
#include "shell/SceneTransitionService.h"

#include <string>

#include "shell/ErrorSceneState.h"
#include "shell/HazardMapSceneState.h"
#include "shell/InitSceneState.h"
#include "shell/LogService.h"
#include "shell/TopMenuSceneState.h"

namespace QUVO_Base {

void SceneTransitionService::Initializing() {
    sceneStates.clear();
    sceneStates.emplace_back(SceneStateType::Init, std::make_unique<InitSceneState>());
    sceneStates.emplace_back(SceneStateType::TopMenu, std::make_unique<TopMenuSceneState>());
    sceneStates.emplace_back(SceneStateType::HazardMap, std::make_unique<HazardMapSceneState>());
    sceneStates.emplace_back(SceneStateType::Error, std::make_unique<ErrorSceneState>());
    for (auto& [type, state] : sceneStates) {
        state->Initialize(static_cast<int>(type));
    }
    // Comes last because entering Init can fail and ask for Error at once, which must be
    // registered and numbered by then.
    ChangeSceneRequest(SceneStateType::Init);
}

SceneStateBase* SceneTransitionService::State(SceneStateType type) const {
    for (const auto& [registered, state] : sceneStates) {
        if (registered == type) {
            return state.get();
        }
    }
    return nullptr;
}

void SceneTransitionService::ChangeSceneRequest(SceneStateType newState) {
    if (newState == SceneStateType::None) {
        return;
    }
    SceneStateBase* state = State(newState);
    const std::string name(SceneStateTypeName(newState));
    if (!sceneStateMachine.CanChangeState(state)) {
        PelmoLib::LogService::LogError("Faild:ChangeSceneState:" + name);
        return;
    }
    // Set before the change: when Init fails while entering, the nested request records Error, and
    // an assignment after ChangeState() would overwrite it with Init.
    currentSceneState_ = newState;
    sceneStateMachine.ChangeState(state);
    // Written after the enter has returned, so a nested change logs its line first.
    PelmoLib::LogService::Log("ChangeSceneState:" + name);
}

void SceneTransitionService::InitSceneEnded(bool isInitSuccess) {
    ChangeSceneRequest(isInitSuccess ? SceneStateType::TopMenu : SceneStateType::Error);
}

}  // namespace QUVO_Base
