#pragma once

#include <string>
#include <vector>

#include "hazard_data/HazardLayerId.h"
#include "hazard_data/HazardLayerMeta.h"
#include "localisation/ILocalizeObserver.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace QUVO_Base {

// "About this data": for each shown layer, where its data come from, their date ("date unknown" when the database
// does not say) and version, in the current language; its texts follow the language while it is open. Opened from the
// legend; its close button hides it.
class AboutHazardDataPanel : public platform::Component, public PelmoLib::Localize::ILocalizeObserver {
  public:
    struct Entry {
        HazardLayerId layerId = HazardLayerId::InvalidId();
        HazardLayerMeta meta;
    };

    // Set in the scene.
    platform::Ref<platform::Text> txtBody;
    platform::Ref<platform::Button> btnClose;

    void Open(std::vector<Entry> entries);
    void Close();
    bool IsOpen() const;
    static std::string EntryText(const Entry& entry);
    // The date, or "date unknown" in the current language.
    static std::string DateText(const std::string& date);

    void UpdateObserver() override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void Render();

    std::vector<Entry> entries_;
};

}  // namespace QUVO_Base
