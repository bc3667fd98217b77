#pragma once

#include <vector>

#include "platform/core/Disposable.h"
#include "platform/core/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "shell/WindowBase.h"

namespace QUVO_Base {

// The top menu. When it first becomes active it numbers the active buttons below menuBtnGrp in hierarchy order,
// from 0; a click on one raises OnGotoHazardMap with its number. A button hidden at that moment takes no number,
// so the ones after it move up.
class TopMenuWindow : public PelmoLib::Views::WindowBase {
  public:
    platform::Ref<platform::SceneObject> menuBtnGrp;
    platform::Event<int> OnGotoHazardMap;

  protected:
    void Awake() override;

  private:
    std::vector<platform::Disposable> clickSubscriptions_;
};

}  // namespace QUVO_Base
