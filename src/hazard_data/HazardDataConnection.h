#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "hazard_data/SqliteStatementSlot.h"
#include "platform/core/math/Rect.h"

struct sqlite3;

namespace QUVO_Base {

// Read access to one hazard database file: one operation per query, results as plain row records.
// A shared connection may be queried by several threads at once, SQLite serialising them; an exclusive one by one
// thread at a time, without SQLite's locks. Dispose must not race a query.
class HazardDataConnection {
  public:
    enum class Threading { Shared, Exclusive };

    struct Poly {
        int rowid = 0;
        int layerId = 0;
        int ctgry = 0;
        std::vector<std::uint8_t> vtx;
        std::vector<std::uint8_t> tri_idx;
        int sub_layerId = 0;
        int sub_ctgry = 0;
        float min_lon = 0;
        float max_lon = 0;
        float min_lat = 0;
        float max_lat = 0;
    };
    // A box query row read in place: the blobs lie in SQLite's buffer and are valid only during the visit.
    struct PolyView {
        int rowid = 0;
        int ctgry = 0;
        int sub_ctgry = 0;
        std::span<const std::uint8_t> vtx;
        std::span<const std::uint8_t> tri_idx;
    };
    struct PolySub {
        int polyId = 0;
        int sub_layerId = 0;
        int sub_ctgry = 0;
    };
    struct PolyRect {
        int rid = 0;
        platform::Rect rect;
    };
    struct PolyLayerAttribute {
        int layerId = 0;
        std::string clr;
        std::string legend;
        std::string custom_data;
    };
    struct LayerSubLayer {
        int layerId = 0;
        int sub_layerId = 0;
    };
    struct FdInfo {
        int layerId = 0;
        int ctgry = 0;
        float depth = 0;
        std::string infos;
    };
    struct Point {
        int rowid = 0;
        int layerId = 0;
        int ctgry = 0;
        float lat = 0;
        float lon = 0;
        std::string title;
        std::string infos;
    };
    struct PointSub {
        int pntId = 0;
        int sub_layerId = 0;
        int sub_ctgry = 0;
    };
    struct PointLayerAttribute {
        int layerId = 0;
        int ctgry = 0;
        std::string icon;
        std::string sel_icon;
        std::string custom_data;
    };
    struct TileLayerAttribute {
        int layerId = 0;
        std::string tileUrl;
        int zoom = 0;
        float alpha = 0;
    };
    struct HazardType {
        int layerId = 0;
        int hzType = 0;
    };
    // One entry of what the data tool tells about a layer: its source, date, version, extent, area category names.
    struct LayerMeta {
        int layerId = 0;
        std::string key;
        std::string value;
    };
    // The bounds of a layer's polygons in degrees, from their index boxes.
    struct LayerExtent {
        int layerId = 0;
        float min_lon = 0;
        float max_lon = 0;
        float min_lat = 0;
        float max_lat = 0;
    };

    // Opens an existing file read-write and reads its schema; a missing file, or one that is no SQLite
    // database, is an error, and a missing file is never created.
    explicit HazardDataConnection(const std::string& dbFileName, Threading threading = Threading::Shared);
    ~HazardDataConnection();
    HazardDataConnection(const HazardDataConnection&) = delete;
    HazardDataConnection& operator=(const HazardDataConnection&) = delete;
    HazardDataConnection(HazardDataConnection&&) = delete;
    HazardDataConnection& operator=(HazardDataConnection&&) = delete;

    std::vector<Poly> GetPolygons(int layerId) const;
    std::vector<Poly> GetPolygons(int layerId, int subLayerId) const;
    std::vector<Poly> GetPolygons(int layerId, float minLon, float maxLon, float minLat, float maxLat) const;
    // Every polygon whose index box intersects the box, borders included, once each.
    std::vector<Poly> GetPolygons(int layerId, int subLayerId, float minLon, float maxLon, float minLat,
                                  float maxLat) const;
    // The rows of the same query in result order, each read once and not copied; wanted(rowid) is asked just before
    // the row's visit, and a row it refuses comes with empty blobs, left unread.
    void VisitPolygons(int layerId, int subLayerId, float minLon, float maxLon, float minLat, float maxLat,
                       const std::function<bool(int)>& wanted, const std::function<void(const PolyView&)>& visit) const;
    int GetSubCategory(int subLayerId, int polyId) const;
    // The parent layer; fails for a layer that is no sub-layer.
    int GetLayerSubLayer(int subLayerId) const;
    // Never fails: empty texts when the row is missing or unreadable.
    PolyLayerAttribute GetPolygonLayerAttribute(int layerId) const;
    std::vector<FdInfo> GetFdInfo(int layerId) const;
    std::vector<Point> GetPoints(int layerId, int subLayerId, float minLon, float maxLon, float minLat,
                                 float maxLat) const;
    std::vector<PointLayerAttribute> GetPointLayerAttributes(int layerId) const;
    PointLayerAttribute GetPointLayerAttribute(int layerId, int categoryId) const;
    Point GetPoint(int pntId) const;
    // Never fails: no overlay (empty url, zoom 0, alpha 0) when the row is missing or unreadable.
    TileLayerAttribute GetTileLayerAttribute(int layerId) const;
    int GetHazardType(int layerId) const;
    // Every layer_meta row; none when the database has no such table.
    std::vector<LayerMeta> GetLayerMetas() const;
    // The extent of each layer's polygons, in one pass over the index (databases that do not store it).
    std::vector<LayerExtent> GetLayerExtents() const;
    // The tables of a hazard database that this one lacks, in the schema's order.
    std::vector<std::string> MissingSchemaTables() const;

    // Closes the file; closing a closed connection does nothing.
    void Dispose();

  private:
    void Open(const std::string& dbFileName, int flags);
    bool HasTable(std::string_view name) const;

    sqlite3* db_ = nullptr;
    // Read once at the open: the app never changes a hazard database's schema.
    std::vector<std::string> tables_;
    // The box query's statements, without and with the sub-layer join: each build runs one.
    mutable std::array<SqliteStatementSlot, 2> boxQueries_;
};

}  // namespace QUVO_Base
