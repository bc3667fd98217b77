#pragma once

#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "hazard_data/HazardAreaModel.h"
#include "hazard_data/HazardPolygonModel.h"
#include "platform/core/math/Vector2.h"

namespace QUVO_Base {

// Decides, fix by fix, which zones of the shown area layers the user walks into: a polygon of a layer where the
// previous fix lay in none of that layer's polygons of the same category, and for a flood-depth layer a class
// deeper than the previous one. The first fix counts as coming from outside. A zone (the layer's flood class, or
// for other layers the polygon) that warned does not warn again within ten minutes. The hit test is the model's.
class HazardZoneWarning {
  public:
    static constexpr double kRepeatSeconds = 600.0;

    struct Warning {
        std::shared_ptr<HazardAreaModel> layer;
        std::shared_ptr<HazardPolygonModel> polygon;
    };

    // The zones the fix at location (longitude, latitude) enters at time (seconds, never going back), in the
    // layers' order. A layer that is no longer shown is forgotten, except for its zones' last warnings.
    std::vector<Warning> Check(platform::Vector2 location, double time,
                               const std::vector<std::shared_ptr<HazardAreaModel>>& areaMdls);

  private:
    // Where the previous fix lay in one layer.
    struct Zone {
        int polygon = -1;
        int category = -1;
        std::optional<float> depth;
    };
    // Layer, whether the zone is a flood class (else a polygon), and the class or polygon.
    using ZoneKey = std::tuple<int, bool, int>;

    static std::optional<Zone> ZoneAt(const HazardAreaModel& layer, platform::Vector2 location,
                                      std::shared_ptr<HazardPolygonModel>& polygon);
    static bool Enters(const HazardAreaModel& layer, const std::optional<Zone>& previous, const Zone& now);
    bool WarnedRecently(const ZoneKey& key, double time) const;

    std::unordered_map<int, std::optional<Zone>> previous_;
    std::map<ZoneKey, double> warnedAt_;
};

}  // namespace QUVO_Base
