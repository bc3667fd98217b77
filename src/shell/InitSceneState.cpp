/*
 * Steps the start screen through initType: StateEnter() sets SceneInit, StateUpdate() moves it on,
 * and the button's handler only sets Finished, which leaves the scene change to the next update.
 */
#include "shell/InitSceneState.h"

#include "shell/LogService.h"
#include "shell/SceneStateOwner.h"
#include "shell/SceneTransitionService.h"

namespace QUVO_Base {

void InitSceneState::StateEnter(SceneStateOwner& owner) {
    try {
        SceneStateBase::StateEnter(owner);
        owner.InvisibleAll();
        owner.StartWindow()->SetVisibility(true);
        gotoNextToken_ = owner.StartWindow()->OnGotoNext.Subscribe([this] { GotoNext(); });
        initType = InitType::SceneInit;
        owner.SceneInitialize();
    } catch (const std::exception& e) {
        PelmoLib::LogService::LogError(std::string("Init:") + e.what());
        // The machine already points at this state, so the change to Error runs StateExit() before
        // this call returns.
        SceneTransSvs().InitSceneEnded(false);
    }
}

void InitSceneState::StateUpdate(SceneStateOwner& owner) {
    if (initType == InitType::Finished) {
        SceneTransSvs().InitSceneEnded(true);
    } else if (initType == InitType::SceneInit && owner.IsSceneInitialized()) {
        // Leaving SceneInit keeps later updates from enabling the button again.
        initType = InitType::WaitGotoNext;
        owner.StartWindow()->EnableGotoNextButton();
    }
}

void InitSceneState::StateExit(SceneStateOwner& owner) {
    if (auto* window = owner.StartWindow().Get()) {
        window->OnGotoNext.Unsubscribe(gotoNextToken_);
    }
    gotoNextToken_ = {};
    initType = InitType::None;
}

}  // namespace QUVO_Base
