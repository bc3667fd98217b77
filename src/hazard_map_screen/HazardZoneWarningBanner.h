#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hazard_data/HazardAreaModel.h"
#include "hazard_data/HazardLayerMeta.h"
#include "layer_presentation/HazardZoneWarning.h"
#include "localisation/ILocalizeObserver.h"
#include "platform/core/math/Vector2.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace QUVO_Base {

// The banner that warns, with the click sound, when a position fix enters a zone of a shown area layer: a line
// per zone naming the layer and its class, in the current language, for a few seconds. It stands just above the
// menu bar, so it never covers it.
class HazardZoneWarningBanner : public platform::Component, public PelmoLib::Localize::ILocalizeObserver {
  public:
    static constexpr double kShowSeconds = 8.0;

    // Set in the scene, hidden. The banner is a child of this component's object, anchored at its bottom edge, which
    // the scene stands on the menu bar.
    platform::Ref<platform::RectTransform> banner;
    platform::Ref<platform::Text> txtZones;

    // A fix arrived: warns of the zones of these layers (the shown ones) it enters.
    void CheckFix(platform::Vector2 location, const std::vector<std::shared_ptr<HazardAreaModel>>& areaMdls);

    // What the databases tell about a layer (its categories' names); none when unset.
    std::function<HazardLayerMeta(HazardLayerId)> layerMeta;

    // "Layer: class" of a zone, in the current language, the class named as the map's readout names it.
    static std::string ZoneLine(const HazardZoneWarning::Warning& warning, const HazardLayerMeta& meta);

    void UpdateObserver() override { ShowText(); }
    void Dump(nlohmann::json& out) const override;

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Show(std::vector<HazardZoneWarning::Warning> warnings);
    void ShowText();

    HazardZoneWarning zoneWarning_;
    std::vector<HazardZoneWarning::Warning> shown_;
    double hideAt_ = 0.0;
};

}  // namespace QUVO_Base
