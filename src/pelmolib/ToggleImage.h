#pragma once

#include "platform/core/EventToken.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Toggle.h"

namespace PelmoLib::Views {

// Shows offGraphic exactly while the toggle on the same object is off.
class ToggleImage : public platform::Component {
  public:
    platform::Ref<platform::Graphic> offGraphic;
    platform::Ref<platform::Toggle> toggle;

  protected:
    void Start() override;
    void Update() override { Apply(); }
    void OnDestroy() override;

  private:
    void Apply();

    bool isOn = false;
    platform::EventToken subscription_{};
};

}  // namespace PelmoLib::Views
