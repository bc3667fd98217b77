/*
 * Shows where the data of the given layers come from, as one block of localised text. Open keeps
 * the entries and renders them; because they are kept, UpdateObserver can build the same text
 * again when the localisation service notifies its observers.
 */
#include "layer_presentation/AboutHazardDataPanel.h"

#include "localisation/LocalizeResourceRepository.h"
#include "localisation/LocalizeService.h"
#include "platform/core/CompositeFormat.h"
#include "platform/engine/SceneObject.h"

namespace QUVO_Base {

namespace {

std::string Formatted(std::string_view key, const std::string& value) {
    return platform::CompositeFormat(PelmoLib::Localize::LocalizeResourceRepository::Instance().GetString(key),
                                     {value});
}

}  // namespace

void AboutHazardDataPanel::Awake() {
    if (btnClose) {
        // The button is the panel's child: it goes with the panel.
        btnClose->onClick.Subscribe([this] { Close(); });
    }
    // Paired with RemoveObserver in OnDestroy; without that the service would keep a pointer to a
    // destroyed panel.
    PelmoLib::Localize::LocalizeService::AddObserver(this);
}

void AboutHazardDataPanel::OnDestroy() { PelmoLib::Localize::LocalizeService::RemoveObserver(this); }

std::string AboutHazardDataPanel::DateText(const std::string& date) {
    if (date.empty()) {
        return PelmoLib::Localize::LocalizeResourceRepository::Instance().GetString("AboutData_DateUnknown");
    }
    return date;
}

std::string AboutHazardDataPanel::EntryText(const Entry& entry) {
    std::string text = Formatted("AboutData_Layer", entry.layerId.ToString());
    // Source and version lines are dropped when empty, while the date line always appears, with a
    // substitute text if need be.
    if (!entry.meta.source.empty()) {
        text += "\n" + Formatted("AboutData_Source", entry.meta.source);
    }
    text += "\n" + Formatted("AboutData_Date", DateText(entry.meta.date));
    if (!entry.meta.version.empty()) {
        text += "\n" + Formatted("AboutData_Version", entry.meta.version);
    }
    return text;
}

void AboutHazardDataPanel::Open(std::vector<Entry> entries) {
    entries_ = std::move(entries);
    // Rendered before the panel is activated, so it does not appear with the previous entries'
    // text.
    Render();
    sceneObject().SetActive(true);
}

void AboutHazardDataPanel::Close() { sceneObject().SetActive(false); }

bool AboutHazardDataPanel::IsOpen() const { return sceneObject().activeSelf(); }

void AboutHazardDataPanel::UpdateObserver() {
    // A closed panel can skip the work, since Open always renders anew.
    if (IsOpen()) {
        Render();
    }
}

void AboutHazardDataPanel::Render() {
    std::string text;
    for (const auto& entry : entries_) {
        text += (text.empty() ? "" : "\n\n") + EntryText(entry);
    }
    txtBody->text = text;
}

}  // namespace QUVO_Base
