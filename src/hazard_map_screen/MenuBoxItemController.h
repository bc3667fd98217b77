#pragma once

#include "hazard_map_screen/MenuBoxItemInfo.h"
#include "platform/core/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"

namespace QUVO_Base {

// An item button of a group box: pressing it raises OnSelected with the item.
class MenuBoxItemController : public platform::Component {
  public:
    MenuBoxItemInfo info;
    platform::Ref<platform::Button> itemButton;
    platform::Ref<platform::RectTransform> rectTransform;
    platform::Event<MenuBoxItemController*> OnSelected;

    void Create(platform::Button& button, MenuBoxItemInfo itemInfo);
    void Dump(nlohmann::json& out) const override;

  protected:
    // The button lets go of every listener.
    void OnDestroy() override;
};

}  // namespace QUVO_Base
