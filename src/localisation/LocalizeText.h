#pragma once

#include "localisation/LocalizeElementBase.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Text.h"

namespace PelmoLib::Localize {

// A text showing the string of its key.
class LocalizeText : public LocalizeElementBase {
  public:
    // Taken from the same object when not set.
    platform::Ref<platform::Text> txt;

  protected:
    platform::Task<bool> Updating() override;
};

}  // namespace PelmoLib::Localize
