/*
 * Lists the selectable facilities around a point and words their distance and direction. Nearest
 * gathers candidates from every model, sorts them and then cuts the list, since the nearest one
 * may sit in the last layer. Its distance and bearing are what DistanceText and DirectionKey take.
 */
#include "layer_presentation/NearbyFacilities.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "layer_presentation/CoordinateUtils.h"
#include "platform/core/CompositeFormat.h"

namespace QUVO_Base {

std::vector<NearbyFacilities::Facility> NearbyFacilities::Nearest(
    const std::vector<std::shared_ptr<HazardIconModel>>& models, platform::Vector2 from, std::size_t count) {
    std::vector<Facility> facilities;
    for (const auto& model : models) {
        if (model == nullptr) {
            continue;
        }
        for (const auto& [id, point] : model->pnts) {
            if (!point->CanSelectable()) {
                continue;
            }
            const platform::Vector2 at = point->lonLat;
            // The entry shares ownership of the point, so it stays valid even if the model lets go
            // of it.
            facilities.push_back({model->layerId, point, CoordinateUtils::CalcDistance(from.x, from.y, at.x, at.y),
                                  CoordinateUtils::CalcDirection(from.x, from.y, at.x, at.y, 0.0f)});
        }
    }
    std::stable_sort(facilities.begin(), facilities.end(),
                     [](const Facility& a, const Facility& b) { return a.distance < b.distance; });
    // The smaller of count and size keeps the iterator within the list; a short list is left
    // whole.
    facilities.erase(facilities.begin() + static_cast<std::ptrdiff_t>(std::min(count, facilities.size())),
                     facilities.end());
    return facilities;
}

// Truncated to whole metres, as the facility panel shows them.
std::string NearbyFacilities::DistanceText(float distance) {
    // The unit is chosen after truncation, so 999.9 gives "999 m" and not "1000 m"; 1500 gives
    // "1.5 km".
    const int metres = static_cast<int>(distance);
    if (metres < 1000) {
        return std::to_string(metres) + " m";
    }
    return platform::CompositeFormat("{0:0.0} km", {static_cast<float>(metres) / 1000.0f});
}

const char* NearbyFacilities::DirectionKey(float bearing) {
    static constexpr std::array<const char*, 8> keys = {"Dir_N", "Dir_NE", "Dir_E", "Dir_SE",
                                                        "Dir_S", "Dir_SW", "Dir_W", "Dir_NW"};
    // Sectors are centred on their compass points: 100 / 45 rounds to 2, Dir_E. The remainder
    // keeps its sign, so 8 is added: -90 gives -2, then 6, Dir_W. Both 180 and -180 end at 4,
    // Dir_S.
    const long sector = std::lround(bearing / 45.0f);
    return keys[static_cast<std::size_t>(((sector % 8) + 8) % 8)];
}

}  // namespace QUVO_Base
