/*
 * Keeps a subscription to the presenter's end request while the state is active and answers that
 * request by asking for the hazard map state.
 */
#include "app/TopMenuSceneState.h"

#include "app/AppMainPresenter.h"
#include "app/SceneTransitionService.h"

namespace QUVO_Base {

void TopMenuSceneState::StateEnter(AppMainPresenter& owner) {
    SceneStateBase::StateEnter(owner);
    owner.InvisibleAll();
    // Subscribed before StartScene, so that a request raised while the scene starts is not missed.
    endRequestToken_ = owner.topMenuScenePresenter->OnSceneEndRequest.Subscribe([this] { SceneEndRequest(); });
    owner.topMenuScenePresenter->StartScene(true);
}

void TopMenuSceneState::StateExit(AppMainPresenter& owner) {
    owner.topMenuScenePresenter->OnSceneEndRequest.Unsubscribe(endRequestToken_);
    // The next state's InvisibleAll() hides the window.
    owner.topMenuScenePresenter->EndScene();
}

void TopMenuSceneState::SceneEndRequest() { SceneTransSvs().ChangeSceneRequest(SceneStateType::HazardMap); }

}  // namespace QUVO_Base
