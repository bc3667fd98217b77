#pragma once

#include "shell/SceneStateBase.h"

namespace QUVO_Base {

// The terminal state after a failed start: it leaves the screen as the failing state left it.
class ErrorSceneState : public SceneStateBase {};

}  // namespace QUVO_Base
