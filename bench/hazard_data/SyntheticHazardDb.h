#pragma once

#include <string>

namespace hazardbench {

// A hazard database of many small polygons (regular polygons of 6 to 24 vertices, fan-triangulated) spread evenly
// over a square around the centre; made once and kept beside the build, since a million rows take a while.
class SyntheticHazardDb {
  public:
    static constexpr int kLayerId = 1;
    static constexpr double kCentreLon = 139.84734;
    static constexpr double kCentreLat = 35.74321;

    // The path of the database with `polygons` polygons over a square of `side` degrees, made when missing.
    static std::string Ensure(int polygons, double side);
};

}  // namespace hazardbench
