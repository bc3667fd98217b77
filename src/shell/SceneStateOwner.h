#pragma once

#include "platform/engine/Ref.h"
#include "shell/InitWindow.h"
#include "shell/ScenePresenter.h"

namespace QUVO_Base {

class SceneTransitionService;

// What the scene states reach of the object they run for: the start window, the two screens, and the scene's
// start-up. The states only show or hide windows and start or end the screens through it.
class SceneStateOwner {
  public:
    virtual ~SceneStateOwner() = default;

    // Reads as null once the window is destroyed.
    virtual platform::Ref<InitWindow> StartWindow() const = 0;
    virtual PelmoLib::Presenters::ScenePresenter& TopMenuScreen() const = 0;
    virtual PelmoLib::Presenters::ScenePresenter& HazardMapScreen() const = 0;

    // Hides the start window and both screens.
    virtual void InvisibleAll() = 0;
    // Starts the scene initialisation and returns at once.
    virtual void SceneInitialize() = 0;
    virtual bool IsSceneInitialized() const = 0;
    // Null until the start-up has created it.
    virtual SceneTransitionService* SceneTransSvs() const = 0;
};

}  // namespace QUVO_Base
