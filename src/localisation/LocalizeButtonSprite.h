#pragma once

#include <string>

#include "localisation/LocalizeElementBase.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"

namespace PelmoLib::Localize {

// A picture-swap button showing the localised pictures of its states. A button with another transition is left
// as it is, and the element stays not applied.
class LocalizeButtonSprite : public LocalizeElementBase {
  public:
    std::string pressResourceName;
    std::string selectedResourceName;
    std::string highlightedResourceName;
    std::string disabledResourceName;
    // Taken from the same object when not set.
    platform::Ref<platform::Button> btn;
    platform::Ref<platform::Image> img;

  protected:
    platform::Task<bool> Updating() override;
};

}  // namespace PelmoLib::Localize
