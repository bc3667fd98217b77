/*
 * Runs the top menu screen while the state is current and turns its end request into a change to
 * HazardMap.
 */
#include "shell/TopMenuSceneState.h"

#include "shell/SceneStateOwner.h"
#include "shell/SceneTransitionService.h"

namespace QUVO_Base {

void TopMenuSceneState::StateEnter(SceneStateOwner& owner) {
    SceneStateBase::StateEnter(owner);
    owner.InvisibleAll();
    // Subscribed before the start, so a request raised while the screen starts is heard too.
    endRequestToken_ = owner.TopMenuScreen().OnSceneEndRequest.Subscribe([this] { SceneEndRequest(); });
    owner.TopMenuScreen().StartScene(true);
}

void TopMenuSceneState::StateExit(SceneStateOwner& owner) {
    owner.TopMenuScreen().OnSceneEndRequest.Unsubscribe(endRequestToken_);
    // The next state's InvisibleAll() hides the window.
    owner.TopMenuScreen().EndScene();
}

void TopMenuSceneState::SceneEndRequest() { SceneTransSvs().ChangeSceneRequest(SceneStateType::HazardMap); }

}  // namespace QUVO_Base
