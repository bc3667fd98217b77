#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/hazardmap-data/PolygonMesh.h"
#include "tools/hazardmap-data/SpatialOrder.h"
#include "tools/hazardmap-data/SqliteDatabase.h"

namespace QUVO_Base::DataTool {

// Writes a hazard database: the app's schema, the geometry blobs and the R*Tree of polygon boxes.
// Polygons and points are held in temporary tables until Commit, which writes them in spatial order (SpatialOrder),
// so that the rows of one visible box share pages. Everything goes into one transaction that Commit ends; a writer
// destroyed before Commit leaves its file unusable, so callers write to a temporary name.
class HazardDatabaseWriter {
  public:
    // Creates the file (which must not exist yet) with the schema.
    explicit HazardDatabaseWriter(const std::string& path);

    // Returns the polygon's number for AddPolygonSub (its row id is given at Commit).
    long long AddPolygon(int layerId, int ctgry, const PolygonMesh& mesh);
    void AddPolygonSub(long long polyId, int subLayerId, int subCtgry);
    // Returns the point's number for AddPointSub (its row id is given at Commit).
    long long AddPoint(int layerId, int ctgry, double lon, double lat, const std::string& title,
                       const std::string& infosJson);
    void AddPointSub(long long pntId, int subLayerId, int subCtgry);

    void SetHazardType(int layerId, int hzType);
    void SetSubLayer(int layerId, int subLayerId);
    void SetPolygonLayerAttribute(int layerId, const std::string& clr, const std::string& legend,
                                  const std::string& customData);
    void AddFdInfo(int layerId, int ctgry, double depth, const std::string& infosJson);
    void AddPointLayerAttribute(int layerId, int ctgry, const std::string& icon, const std::string& selIcon,
                                const std::string& customData);
    void SetTileLayerAttribute(int layerId, const std::string& tileUrl, int zoom, double alpha);
    // One entry of what the app tells about a layer (layer_meta): "source", "date" and "version" of its data, and
    // "category.N" (the texts of an area category). Commit adds the extent of each layer's polygons ("min_lon",
    // "max_lon", "min_lat", "max_lat").
    void SetLayerMeta(int layerId, const std::string& key, const std::string& value);

    // Writes the held rows in spatial order, each layer's extent, and ends the transaction.
    void Commit();

    // The blob formats: little-endian doubles (lon, lat per vertex) and little-endian 32-bit indices.
    static std::vector<std::uint8_t> EncodeVertices(const std::vector<double>& lonLat);
    static std::vector<std::uint8_t> EncodeIndices(const std::vector<std::int32_t>& indices);

  private:
    // Fills the table's row-id map (held number -> row id) in the order's sequence.
    void WriteOrder(const char* table, const SpatialOrder& order);

    SqliteDatabase db_;
    SqliteDatabase::Statement insertPoly_;
    SqliteDatabase::Statement insertPolySub_;
    SqliteDatabase::Statement insertPnt_;
    SqliteDatabase::Statement insertPntSub_;
    SpatialOrder polyOrder_;
    SpatialOrder pntOrder_;
};

}  // namespace QUVO_Base::DataTool
