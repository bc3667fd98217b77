#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "hazard_data/HazardIconModel.h"
#include "hazard_data/HazardLayerId.h"
#include "hazard_data/PointInfoModel.h"
#include "platform/core/math/Vector2.h"

namespace QUVO_Base {

// The facilities of the shown icon layers nearest to a point, nearest first, with how far and which way each lies.
// Only named facilities count, as for the automatic selection; thinned icons count too, since the models are read.
class NearbyFacilities {
  public:
    static constexpr std::size_t kCount = 5;

    struct Facility {
        HazardLayerId layerId;
        std::shared_ptr<PointInfoModel> point;
        float distance = 0.0f;  // metres
        float bearing = 0.0f;   // degrees clockwise from north, -180 ... 180
    };

    // Equally near facilities keep the order of their layers and points.
    static std::vector<Facility> Nearest(const std::vector<std::shared_ptr<HazardIconModel>>& models,
                                         platform::Vector2 from, std::size_t count = kCount);
    // Whole metres under a kilometre, else kilometres with one decimal.
    static std::string DistanceText(float distance);
    // The string key of the nearest of the eight compass points.
    static const char* DirectionKey(float bearing);
};

}  // namespace QUVO_Base
