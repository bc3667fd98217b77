/*
 * Shows a list of nearby facilities in a fixed set of rows and reports the one the user taps. Show
 * stores the list and Render draws it; a language change comes in through UpdateObserver and draws
 * the same stored list again. Row i stands for facilities_[i] throughout, which is how a tap finds
 * its facility.
 */
#include "layer_presentation/NearbyFacilitiesPanel.h"

#include "localisation/LocalizeResourceRepository.h"
#include "localisation/LocalizeService.h"
#include "platform/core/CompositeFormat.h"
#include "platform/engine/SceneObject.h"

namespace QUVO_Base {

namespace {

std::string Localized(std::string_view key) {
    return PelmoLib::Localize::LocalizeResourceRepository::Instance().GetString(key);
}

}  // namespace

void NearbyFacilitiesPanel::Awake() {
    // The buttons are the panel's children: they go with it.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The index is captured by value, as the loop variable is gone when the click comes.
        rows[i].button->onClick.Subscribe([this, i] { Choose(i); });
    }
    btnClose->onClick.Subscribe([this] { Close(); });
    PelmoLib::Localize::LocalizeService::AddObserver(this);
}

// Pairs with AddObserver in Awake, so that the service does not go on calling a destroyed panel.
void NearbyFacilitiesPanel::OnDestroy() { PelmoLib::Localize::LocalizeService::RemoveObserver(this); }

void NearbyFacilitiesPanel::Show(std::vector<NearbyFacilities::Facility> facilities, bool fromUserPlace) {
    facilities_ = std::move(facilities);
    fromUserPlace_ = fromUserPlace;
    // Drawn before the panel is switched on, so the previous list does not appear first.
    Render();
    sceneObject().SetActive(true);
}

void NearbyFacilitiesPanel::Close() { sceneObject().SetActive(false); }

bool NearbyFacilitiesPanel::IsOpen() const { return sceneObject().activeSelf(); }

std::string NearbyFacilitiesPanel::WhereText(const NearbyFacilities::Facility& facility) {
    return platform::CompositeFormat(Localized("Nearby_Where"),
                                     {NearbyFacilities::DistanceText(facility.distance),
                                      Localized(NearbyFacilities::DirectionKey(facility.bearing))});
}

void NearbyFacilitiesPanel::UpdateObserver() {
    // A closed panel can skip this, because Show draws everything afresh.
    if (IsOpen()) {
        Render();
    }
}

void NearbyFacilitiesPanel::Render() {
    txtFrom->text = Localized(fromUserPlace_ ? "Nearby_FromUser" : "Nearby_FromCentre");
    txtNone->sceneObject().SetActive(facilities_.empty());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // With three facilities, rows 0 to 2 are filled and the others hidden; facilities beyond
        // the last row are not displayed.
        const bool shown = i < facilities_.size();
        rows[i].button->sceneObject().SetActive(shown);
        if (shown) {
            rows[i].txtName->text = facilities_[i].point->title;
            rows[i].txtWhere->text = WhereText(facilities_[i]);
        }
    }
}

// The list goes, so that the selection it made shows.
void NearbyFacilitiesPanel::Choose(std::size_t row) {
    if (row >= facilities_.size()) {
        return;
    }
    // Copied, because a handler may call Show, which replaces facilities_ and would leave a
    // reference dangling.
    const NearbyFacilities::Facility facility = facilities_[row];
    Close();
    OnFacilityChosen.Raise(facility);
}

}  // namespace QUVO_Base
