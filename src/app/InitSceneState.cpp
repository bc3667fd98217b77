/*
 * Steps through the start screen's stages: StateEnter begins the initialisation, StateUpdate polls
 * for its end, and the button's event moves on to Finished. Results go to the scene transition
 * service.
 */
#include "app/InitSceneState.h"

#include "app/AppMainPresenter.h"
#include "app/SceneTransitionService.h"
#include "shell/LogService.h"

namespace QUVO_Base {

void InitSceneState::StateEnter(AppMainPresenter& owner) {
    try {
        SceneStateBase::StateEnter(owner);
        owner.InvisibleAll();
        owner.initWindow->SetVisibility(true);
        gotoNextToken_ = owner.initWindow->OnGotoNext.Subscribe([this] { GotoNext(); });
        initType = InitType::SceneInit;
        owner.SceneInitialize();
    } catch (const std::exception& e) {
        PelmoLib::LogService::LogError(std::string("Init:") + e.what());
        SceneTransSvs().InitSceneEnded(false);
    }
}

void InitSceneState::StateUpdate(AppMainPresenter& owner) {
    if (initType == InitType::Finished) {
        // Finished stays set until StateExit, so this is repeated on each update until the state
        // is left.
        SceneTransSvs().InitSceneEnded(true);
    } else if (initType == InitType::SceneInit && owner.IsSceneInitialized()) {
        initType = InitType::WaitGotoNext;
        owner.initWindow->EnableGotoNextButton();
    }
}

void InitSceneState::StateExit(AppMainPresenter& owner) {
    // The window may be gone by now; then only the token is dropped.
    if (auto* window = owner.initWindow.Get()) {
        window->OnGotoNext.Unsubscribe(gotoNextToken_);
    }
    gotoNextToken_ = {};
    initType = InitType::None;
}

}  // namespace QUVO_Base
