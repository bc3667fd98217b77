#pragma once

#include <functional>

#include "hazard_map_screen/HazardZoneWarningBanner.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

namespace QUVO_Base {

// Builds the zone warning banner over a canvas: a pale panel with a red edge across most of the width, its title
// and the zones' lines, standing on the menu bar's top edge, which menuBoxBarHeight gives as a part of the
// canvas's height.
class HazardZoneWarningBannerBuilder {
  public:
    // Canvas units.
    static constexpr float kHeight = 110.0f;
    static constexpr float kGap = 6.0f;

    static HazardZoneWarningBanner& Build(platform::Scene& scene, platform::Transform& canvas,
                                          std::function<float()> menuBoxBarHeight);
};

}  // namespace QUVO_Base
