/*
 * Reads a whole GeoJSON file into memory and splits it into one geometry and property pair per
 * entry of its features array.
 */
#include "tools/hazardmap-data/GeoJsonSource.h"

#include <fstream>

#include "platform/core/Exceptions.h"

namespace QUVO_Base::DataTool {

std::vector<GeoJsonSource::Feature> GeoJsonSource::Load(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) {
        throw platform::IOException("cannot open GeoJSON file: " + path.string());
    }
    const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    // With exceptions turned off, a syntax error comes back as a discarded value and is refused
    // here.
    if (root.is_discarded() || !root.is_object() || root.value("type", "") != "FeatureCollection" ||
        !root.contains("features") || !root.at("features").is_array()) {
        throw platform::FormatException(path.string() + ": not a GeoJSON FeatureCollection");
    }
    std::vector<Feature> features;
    for (const auto& feature : root.at("features")) {
        // Added before the check, so an entry that is no object still keeps later indexes right.
        Feature& added = features.emplace_back();
        if (!feature.is_object()) {
            continue;
        }
        added.geometry = feature.value("geometry", nlohmann::json());
        const auto properties = feature.value("properties", nlohmann::json());
        added.properties = properties.is_object() ? properties : nlohmann::json::object();
    }
    return features;
}

}  // namespace QUVO_Base::DataTool
