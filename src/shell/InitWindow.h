#pragma once

#include "platform/core/Disposable.h"
#include "platform/core/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "shell/WindowBase.h"

namespace QUVO_Base {

// The start window. Its next button stays hidden from the window's first activation until EnableGotoNextButton(),
// which also hides the optional loading indicator; a click on the button raises OnGotoNext.
class InitWindow : public PelmoLib::Views::WindowBase {
  public:
    platform::Ref<platform::Button> btnGotoNext;
    platform::Ref<platform::SceneObject> loadingIndicator;
    platform::Event<> OnGotoNext;

    void EnableGotoNextButton();

  protected:
    void Awake() override;

  private:
    platform::Disposable clickSubscription_;
};

}  // namespace QUVO_Base
