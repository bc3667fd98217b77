#pragma once

#include <gdal_priv.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace QUVO_Base::DataTool {

// The features of one layer of a vector file that GDAL reads (GeoJSON, Shapefile, GeoPackage, KML, FlatGeobuf,
// CSV with coordinates, ...), in the layer's order, their geometry transformed to longitude and latitude in degrees
// on WGS 84, longitude first. Polygon rings come closed and wound counter-clockwise outside and clockwise in holes,
// whichever convention the format keeps, so every format gives the same polygons.
class VectorSource {
  public:
    struct Options {
        std::filesystem::path path;
        std::string layerName;                 // needed when the file holds several layers
        std::vector<std::string> openOptions;  // "KEY=VALUE" for the driver
        std::string srs;                       // the reference system when the file names none
    };

    struct Feature {
        long long id = 0;               // the feature's id in the source
        OGRGeometryUniquePtr geometry;  // null when the feature has none
        nlohmann::json properties;      // unset fields are absent, null ones null
        bool transformed = false;       // false when a coordinate has no longitude and latitude
        bool closedRings = false;       // a ring had to be closed
        bool reoriented = false;        // a ring had to be turned round
    };

    // Throws platform::IOException for a file GDAL cannot open and platform::FormatException for a missing layer or
    // reference system.
    explicit VectorSource(const Options& options);
    ~VectorSource();
    VectorSource(const VectorSource&) = delete;
    VectorSource& operator=(const VectorSource&) = delete;

    // The next feature, false at the end.
    bool Next(Feature& feature);

    // The reference system the coordinates were read in, and where it came from ("file" or "project").
    std::string ReferenceSystemName() const;
    const std::string& ReferenceSystemOrigin() const { return srsOrigin_; }
    std::string SourceUnits() const;
    // The extents of the geometries read so far, in the source's units and in degrees.
    const OGREnvelope& SourceExtent() const { return sourceExtent_; }
    const OGREnvelope& LonLatExtent() const { return lonLatExtent_; }

    // Makes a reference system from text GDAL understands ("EPSG:6677", WKT, PROJ), without reading files or the
    // network; its coordinates are taken easting (longitude) first.
    static OGRSpatialReference ParseReferenceSystem(const std::string& text, const std::string& where);
    // WGS 84 longitude and latitude, longitude first.
    static OGRSpatialReference LonLat();

  private:
    void ResolveReferenceSystem(const Options& options);

    GDALDatasetUniquePtr dataset_;
    OGRLayer* layer_ = nullptr;
    OGRSpatialReference srs_;
    std::string srsOrigin_;
    std::unique_ptr<OGRCoordinateTransformation> transform_;  // null when the source is already longitude first
    OGREnvelope sourceExtent_;
    OGREnvelope lonLatExtent_;
};

}  // namespace QUVO_Base::DataTool
