#pragma once

#include "hazard_data/LanguageTexts.h"
#include "localisation/LocalizeElementBase.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Text.h"

namespace QUVO_Base {

// A text showing a name given in every language (deployment data rather than a string table entry), in the
// current language.
class LocalizedNameText : public PelmoLib::Localize::LocalizeElementBase {
  public:
    LanguageTexts names;
    // Taken from the same object when not set.
    platform::Ref<platform::Text> txt;

  protected:
    platform::Task<bool> Updating() override;
};

}  // namespace QUVO_Base
