#pragma once

#include <ogr_core.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace QUVO_Base::DataTool {

// What a build did with each layer's source: features read, transformed, repaired and refused (with their ids),
// the categories found, and the extent before and after the transformation to longitude and latitude, side by
// side, so a wrong reference system shows at a glance. Written as JSON and as a summary for people.
class BuildReport {
  public:
    struct Layer {
        int layerId = 0;
        std::string source, sourceLayer;
        std::string referenceSystem, referenceSystemOrigin, sourceUnits;
        size_t read = 0, transformed = 0, reoriented = 0, items = 0;
        std::map<std::string, size_t> categories;     // a category's match value (JSON) -> features
        std::map<std::string, size_t> unknownValues;  // a category value no category matches -> features
        std::vector<std::string> repairs;             // "feature ID: why it was invalid"
        std::vector<std::string> refusals;            // "feature ID: why it was not written"
        OGREnvelope sourceExtent, lonLatExtent;
        size_t tiles = 0;                             // overlay tiles rendered from a raster
        int minZoom = 0, maxZoom = 0;
    };

    std::vector<Layer> layers;

    // The layer's entry, added at the end when it has none yet.
    Layer& Entry(int layerId);
    nlohmann::json ToJson() const;
    std::string Summary() const;
    // Throws platform::IOException when the file cannot be written.
    void Write(const std::filesystem::path& path) const;
};

}  // namespace QUVO_Base::DataTool
