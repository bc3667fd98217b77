/*
 * Ties the hazard map screen's run to the state: entering starts the screen, and its end request
 * becomes a change to TopMenu.
 */
#include "shell/HazardMapSceneState.h"

#include "shell/SceneStateOwner.h"
#include "shell/SceneTransitionService.h"

namespace QUVO_Base {

void HazardMapSceneState::StateEnter(SceneStateOwner& owner) {
    SceneStateBase::StateEnter(owner);
    owner.InvisibleAll();
    owner.HazardMapScreen().StartScene(true);
    endRequestToken_ = owner.HazardMapScreen().OnSceneEndRequest.Subscribe([this] { OnSceneEndRequest(); });
}

void HazardMapSceneState::StateExit(SceneStateOwner& owner) {
    // Goes before EndScene(), so a request raised while the screen ends would start no second
    // change.
    owner.HazardMapScreen().OnSceneEndRequest.Unsubscribe(endRequestToken_);
    owner.HazardMapScreen().EndScene();
}

void HazardMapSceneState::OnSceneEndRequest() { SceneTransSvs().ChangeSceneRequest(SceneStateType::TopMenu); }

}  // namespace QUVO_Base
