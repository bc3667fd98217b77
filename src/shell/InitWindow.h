#pragma once

#include "platform/core/Disposable.h"
#include "platform/core/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "shell/WindowBase.h"

namespace QUVO_Base {

// The start window. Its next button stays hidden from the window's first activation until EnableGotoNextButton();
// a click on it raises OnGotoNext.
class InitWindow : public PelmoLib::Views::WindowBase {
  public:
    platform::Ref<platform::Button> btnGotoNext;
    platform::Event<> OnGotoNext;

    void EnableGotoNextButton();

  protected:
    void Awake() override;

  private:
    platform::Disposable clickSubscription_;
};

}  // namespace QUVO_Base
