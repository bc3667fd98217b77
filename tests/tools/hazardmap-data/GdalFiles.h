#pragma once

#include <ogr_core.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Small vector and raster files written with GDAL, the way deployers' GIS tools write them.
class GdalFiles {
  public:
    struct Feature {
        std::string wkt;             // empty for a feature without geometry
        nlohmann::json properties;  // texts and whole numbers; the first feature's keys make the fields
    };

    // driver: "ESRI Shapefile", "GPKG", "GeoJSON", ...; epsg 0 writes no reference system. A file that exists gets
    // the layer added (GeoPackage).
    static void WriteVector(const std::filesystem::path& path, const std::string& driver, int epsg,
                            OGRwkbGeometryType type, const std::vector<Feature>& features,
                            const std::string& layerName = "hazard", const std::vector<std::string>& layerOptions = {});

    // Byte bands, each row by row from the top, one band after the other; geoTransform as GDAL's (origin x, pixel
    // width, 0, origin y, 0, -height). A noData below 0 sets none.
    static void WriteGeoTiff(const std::filesystem::path& path, int epsg, const std::array<double, 6>& geoTransform,
                             int width, int height, const std::vector<std::uint8_t>& values, int noData,
                             int bands = 1);
};
