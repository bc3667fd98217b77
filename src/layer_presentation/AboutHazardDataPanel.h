#pragma once

#include <string>
#include <vector>

#include "hazard_data/HazardLayerId.h"
#include "hazard_data/HazardLayerMeta.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace QUVO_Base {

// "About this data": for each shown layer, where its data come from, their date ("date unknown" when the database
// does not say) and version, in the current language. Opened from the legend; its close button hides it.
class AboutHazardDataPanel : public platform::Component {
  public:
    struct Entry {
        HazardLayerId layerId = HazardLayerId::InvalidId();
        HazardLayerMeta meta;
    };

    // Set in the scene.
    platform::Ref<platform::Text> txtBody;
    platform::Ref<platform::Button> btnClose;

    void Open(const std::vector<Entry>& entries);
    void Close();
    static std::string EntryText(const Entry& entry);
    // The date, or "date unknown" in the current language.
    static std::string DateText(const std::string& date);

  protected:
    void Awake() override;
};

}  // namespace QUVO_Base
