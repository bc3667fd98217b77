#pragma once

#include <string>

#include "tools/hazardmap-data/SyntheticDatabase.h"

namespace hazardbench {

// The databases the benchmarks read: what `hazardmap-data synth` writes (its flood layer of star-shaped polygons,
// 100 per km2, seed 1), and copies of it with the polygon rows renumbered in another order. Made once and kept
// beside the build, since a million rows take a while.
class SyntheticHazardDb {
  public:
    using Synth = QUVO_Base::DataTool::SyntheticDatabase;
    static constexpr int kLayerId = Synth::floodLayerId;
    static constexpr int kSubLayerId = Synth::floodSubLayerId;
    static constexpr double kCentreLon = Synth::centerLon;
    static constexpr double kCentreLat = Synth::centerLat;

    enum class Order {
        AsWritten,  // as the tool writes it
        ZOrder,     // rows renumbered along the Z-order curve of their box centres, by plain SQL
        Shuffled,   // rows renumbered at random: how a source in no spatial order comes out without sorting
    };

    // The path of the database with `polygons` polygons in that order, made when missing.
    static std::string Ensure(int polygons, Order order = Order::AsWritten);
};

}  // namespace hazardbench
