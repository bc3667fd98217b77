/*
 * Turns the zones a position fix enters into a timed, localised banner. CheckFix passes the fix to
 * the zone check, and a non-empty result goes through Show, which stores the warnings, sets the
 * hide time and plays the sound. Update hides the banner once that time is reached. The warnings
 * are kept while it shows, so a language switch can build the text again from them.
 */
#include "hazard_map_screen/HazardZoneWarningBanner.h"

#include <nlohmann/json.hpp>

#include "layer_presentation/HazardCategoryText.h"
#include "localisation/LocalizeResourceRepository.h"
#include "localisation/LocalizeService.h"
#include "pelmolib/SoundController.h"
#include "platform/core/CompositeFormat.h"
#include "platform/engine/Engine.h"

namespace QUVO_Base {

using PelmoLib::Localize::LocalizeResourceRepository;

namespace {

// The layer's own name, or the general one when the tables have none.
std::string LayerName(const HazardAreaModel& layer) {
    const auto& strings = LocalizeResourceRepository::Instance();
    // A layer whose id value is 3 looks up "Txt_Zone_Layer_3" first.
    return strings.FindString("Txt_Zone_Layer_" + std::to_string(layer.layerId.value()))
        .value_or(strings.GetString("Txt_Zone_Layer"));
}

}  // namespace

void HazardZoneWarningBanner::Awake() { PelmoLib::Localize::LocalizeService::AddObserver(this); }

void HazardZoneWarningBanner::OnDestroy() { PelmoLib::Localize::LocalizeService::RemoveObserver(this); }

std::string HazardZoneWarningBanner::ZoneLine(const HazardZoneWarning::Warning& warning, const HazardLayerMeta& meta) {
    const std::string layer = LayerName(*warning.layer);
    const std::string zone = HazardCategoryText::Of(*warning.layer, meta, warning.polygon->categoryId);
    // Without a class name the line is the layer name alone, not the two-part format with an empty
    // half.
    if (zone.empty()) {
        return layer;
    }
    return platform::CompositeFormat(LocalizeResourceRepository::Instance().GetString("Txt_Zone_Line"), {layer, zone});
}

void HazardZoneWarningBanner::CheckFix(platform::Vector2 location,
                                       const std::vector<std::shared_ptr<HazardAreaModel>>& areaMdls) {
    auto warnings = zoneWarning_.Check(location, engine().time().time, areaMdls);
    // A fix with no warnings leaves a showing banner and its hide time alone.
    if (!warnings.empty()) {
        Show(std::move(warnings));
    }
}

void HazardZoneWarningBanner::Show(std::vector<HazardZoneWarning::Warning> warnings) {
    shown_ = std::move(warnings);
    // A new warning replaces the old ones and restarts the time: shown at 100 s it hides at 108 s,
    // but another at 105 s moves that to 113 s.
    hideAt_ = engine().time().time + kShowSeconds;
    if (platform::RectTransform* rect = banner.Get()) {
        rect->sceneObject().SetActive(true);
    }
    ShowText();
    PelmoLib::Views::SoundController::PlayOneShot(PelmoLib::Views::SoundController::AudioType::SE_BtnDef);
}

void HazardZoneWarningBanner::ShowText() {
    platform::Text* text = txtZones.Get();
    // A language switch also comes here when no warning is held.
    if (text == nullptr || shown_.empty()) {
        return;
    }
    std::string lines;
    for (const auto& warning : shown_) {
        // Calling an unset std::function would throw, so default metadata stands in.
        const HazardLayerMeta meta = layerMeta ? layerMeta(warning.layer->layerId) : HazardLayerMeta{};
        lines += (lines.empty() ? "" : "\n") + ZoneLine(warning, meta);
    }
    text->text = lines;
}

void HazardZoneWarningBanner::Update() {
    platform::RectTransform* rect = banner.Get();
    if (rect != nullptr && rect->sceneObject().activeSelf() && engine().time().time >= hideAt_) {
        rect->sceneObject().SetActive(false);
        shown_.clear();
    }
}

void HazardZoneWarningBanner::Dump(nlohmann::json& out) const { out["zones"] = shown_.size(); }

}  // namespace QUVO_Base
