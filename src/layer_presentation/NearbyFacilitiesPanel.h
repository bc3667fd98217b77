#pragma once

#include <vector>

#include "layer_presentation/NearbyFacilities.h"
#include "localisation/ILocalizeObserver.h"
#include "platform/core/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace QUVO_Base {

// The pop-up list of the facilities nearest the user: one row each with its name, distance and compass direction,
// a line that says where they are measured from and that only the loaded area counts, or plainly that the loaded
// area holds none. Choosing a row reports its facility; the close button hides the list. Its texts follow the
// language while it is open.
class NearbyFacilitiesPanel : public platform::Component, public PelmoLib::Localize::ILocalizeObserver {
  public:
    struct Row {
        platform::Ref<platform::Button> button;
        platform::Ref<platform::Text> txtName;
        platform::Ref<platform::Text> txtWhere;
    };

    // Set in the scene: NearbyFacilities::kCount rows, top first.
    std::vector<Row> rows;
    platform::Ref<platform::Text> txtFrom;
    platform::Ref<platform::Text> txtNone;
    platform::Ref<platform::Button> btnClose;

    platform::Event<const NearbyFacilities::Facility&> OnFacilityChosen;

    // Shows the facilities, nearest first; fromUserPlace: measured from the user's place, else from the map's centre.
    void Show(std::vector<NearbyFacilities::Facility> facilities, bool fromUserPlace);
    void Close();
    bool IsOpen() const;
    // "850 m, north-east" in the current language.
    static std::string WhereText(const NearbyFacilities::Facility& facility);

    void UpdateObserver() override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void Render();
    void Choose(std::size_t row);

    std::vector<NearbyFacilities::Facility> facilities_;
    bool fromUserPlace_ = false;
};

}  // namespace QUVO_Base
