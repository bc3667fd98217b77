/*
 * Shows the top menu for as long as the scene runs and turns a choice there into a request to end
 * the scene.
 */
#include "app/TopMenuScenePresenter.h"

namespace QUVO_Base {

void TopMenuScenePresenter::StartScene(platform::Vector3 position, platform::Quaternion rotation, bool canOperation) {
    ScenePresenter::StartScene(position, rotation, canOperation);
    sceneStatusRepo = appSvsRepo->SceneStatusRepo();
    gotoHazardMapToken_ = topMenuWindow->OnGotoHazardMap.Subscribe([this](int num) { OnGotoHazardMap(num); });
    topMenuWindow->SetVisibility(true);
}

void TopMenuScenePresenter::EndScene() {
    ScenePresenter::EndScene();
    // Uses the token from StartScene, so a later start does not leave two handlers subscribed.
    topMenuWindow->OnGotoHazardMap.Unsubscribe(gotoHazardMapToken_);
}

void TopMenuScenePresenter::OnGotoHazardMap(int num) {
    // Stored before the end request, so that whatever the request sets off can read it.
    sceneStatusRepo->hazardMenuNum = num;
    InvokeSceneEndRequest();
}

}  // namespace QUVO_Base
