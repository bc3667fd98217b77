#pragma once

#include "hazard_map_screen/HazardZoneWarningBanner.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

namespace QUVO_Base {

// Builds the zone warning banner over an area: a pale panel with a red edge across most of the width, its title and
// the zones' lines, standing on the area's bottom edge.
class HazardZoneWarningBannerBuilder {
  public:
    // Canvas units.
    static constexpr float kHeight = 110.0f;
    static constexpr float kGap = 6.0f;

    static HazardZoneWarningBanner& Build(platform::Scene& scene, platform::Transform& area);
};

}  // namespace QUVO_Base
