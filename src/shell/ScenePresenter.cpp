/*
 * Marks the screen started before publishing canOperation, so a subscriber reacting to the change
 * finds IsSceneStarted() already true.
 */
#include "shell/ScenePresenter.h"

namespace PelmoLib::Presenters {

void ScenePresenter::StartScene(platform::Vector3 position, platform::Quaternion rotation, bool canOperation) {
    (void)position;
    (void)rotation;
    isSceneStarted_ = true;
    canOperation_.SetValue(canOperation);
}

}  // namespace PelmoLib::Presenters
