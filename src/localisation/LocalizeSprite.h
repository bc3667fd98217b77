#pragma once

#include <string>

#include "localisation/LocalizeElementBase.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Image.h"

namespace PelmoLib::Localize {

// A picture showing the localised picture of its name; invisible while it loads.
class LocalizeSprite : public LocalizeElementBase {
  public:
    // Taken from the same object when not set.
    platform::Ref<platform::Image> img;
    bool useNativeSize = false;

    const std::string& ResourceName() const { return resourceName; }
    // The new picture shows from the next update.
    void SetResourceName(std::string name) { resourceName = std::move(name); }

  protected:
    platform::Task<bool> Updating() override;
};

}  // namespace PelmoLib::Localize
