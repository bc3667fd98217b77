/*
 * Holds what the scene states share: number, allowed next states and owner.
 */
#include "shell/SceneStateBase.h"

#include <algorithm>

#include "shell/SceneStateOwner.h"

namespace QUVO_Base {

void SceneStateBase::Initialize(int stateNum) {
    stateNum_ = stateNum;
    // Called here because a base constructor would not reach a derived override.
    canNextStates = CreateCanNextStates();
}

bool SceneStateBase::CanChangeState(int nextStateNum) const {
    if (!canNextStates) {
        return true;
    }
    // An empty list refuses every number, unlike a missing one.
    return std::any_of(canNextStates->begin(), canNextStates->end(),
                       [&](SceneStateType type) { return static_cast<int>(type) == nextStateNum; });
}

// Valid only after StateEnter() has set _owner.
SceneTransitionService& SceneStateBase::SceneTransSvs() const { return *_owner->SceneTransSvs(); }

}  // namespace QUVO_Base
