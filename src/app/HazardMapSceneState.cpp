/*
 * Entering starts the hazard map presenter and listens for its end request, which becomes a
 * request for the top menu.
 */
#include "app/HazardMapSceneState.h"

#include "app/AppMainPresenter.h"
#include "app/SceneTransitionService.h"

namespace QUVO_Base {

void HazardMapSceneState::StateEnter(AppMainPresenter& owner) {
    SceneStateBase::StateEnter(owner);
    owner.InvisibleAll();
    owner.hazardMapScenePresenter->StartScene(true);
    endRequestToken_ = owner.hazardMapScenePresenter->OnSceneEndRequest.Subscribe([this] { OnSceneEndRequest(); });
}

void HazardMapSceneState::StateExit(AppMainPresenter& owner) {
    // Dropped before EndScene, so nothing raised while ending can request another transition.
    owner.hazardMapScenePresenter->OnSceneEndRequest.Unsubscribe(endRequestToken_);
    owner.hazardMapScenePresenter->EndScene();
}

void HazardMapSceneState::OnSceneEndRequest() { SceneTransSvs().ChangeSceneRequest(SceneStateType::TopMenu); }

}  // namespace QUVO_Base
