#pragma once

#include <cstdint>
#include <string>

namespace QUVO_Base::DataTool {

// A reproducible database for benchmarks and tests, centred on the app's default start location:
//   layer 1  flood-depth area layer with `polygons` star-shaped polygons in 16 categories, their depths and texts
//   layer 2  sub-layer of 1 holding about a third of its polygons in 4 sub-categories
//   layer 3  icon layer with one point per hundred polygons (at least 10) in 3 categories
//   layer 4  sub-layer of 3 holding about half of its points
// Polygons spread over a square whose area gives `density` polygons per square kilometre; each is about as
// large as its share of that area, so neighbours touch and overlap as flood-zone data does.
class SyntheticDatabase {
  public:
    struct Options {
        long long polygons = 0;
        double density = 100;
        std::uint64_t seed = 1;
    };

    static constexpr int floodLayerId = 1;
    static constexpr int floodSubLayerId = 2;
    static constexpr int iconLayerId = 3;
    static constexpr int iconSubLayerId = 4;
    static constexpr double centerLon = 139.84734;
    static constexpr double centerLat = 35.74321;

    // The file must not exist yet.
    static void Write(const std::string& path, const Options& options);

  private:
    static void WritePolygonsAndPoints(const std::string& path, const Options& options);
};

}  // namespace QUVO_Base::DataTool
