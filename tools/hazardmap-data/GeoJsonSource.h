#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

namespace QUVO_Base::DataTool {

// The features of a GeoJSON FeatureCollection, in file order; a feature's position is its index in messages.
class GeoJsonSource {
  public:
    struct Feature {
        nlohmann::json geometry;    // null when the feature has none
        nlohmann::json properties;  // always an object
    };

    // Throws platform::IOException or platform::FormatException for a file that is no FeatureCollection.
    static std::vector<Feature> Load(const std::filesystem::path& path);
};

}  // namespace QUVO_Base::DataTool
