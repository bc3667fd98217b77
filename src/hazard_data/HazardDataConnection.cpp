/*
 * Runs fixed SQL queries against one SQLite hazard database and turns the rows into plain records.
 * A query method pairs its statement with a column table, which maps result column names to record
 * members, and hands both to SqliteMapper with the values to bind. In the polygon and point
 * queries a sub-layer id equal to the layer id means the whole layer, while a different id adds a
 * join that keeps only the linked rows. Lookups that need a single row pass through First, which
 * throws on an empty result.
 */
#include "hazard_data/HazardDataConnection.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "hazard_data/SqliteMapper.h"
#include "platform/core/Exceptions.h"

namespace QUVO_Base {

namespace {

using C = HazardDataConnection;

// The array is static because the returned span outlives the call; a span over an automatic array
// would dangle. The other column tables below rely on the same thing. sub_layerId and sub_ctgry
// come from poly_sub, which only the sub-layer queries join.
std::span<const SqliteColumn<C::Poly>> PolyColumns() {
    static constexpr SqliteColumn<C::Poly> columns[]{
        {"rowid", &C::Poly::rowid},         {"layerId", &C::Poly::layerId},
        {"ctgry", &C::Poly::ctgry},         {"vtx", &C::Poly::vtx},
        {"tri_idx", &C::Poly::tri_idx},     {"sub_layerId", &C::Poly::sub_layerId},
        {"sub_ctgry", &C::Poly::sub_ctgry}, {"min_lon", &C::Poly::min_lon},
        {"max_lon", &C::Poly::max_lon},     {"min_lat", &C::Poly::min_lat},
        {"max_lat", &C::Poly::max_lat}};
    return columns;
}

std::span<const SqliteColumn<C::PolySub>> PolySubColumns() {
    static constexpr SqliteColumn<C::PolySub> columns[]{{"polyId", &C::PolySub::polyId},
                                                               {"sub_layerId", &C::PolySub::sub_layerId},
                                                               {"sub_ctgry", &C::PolySub::sub_ctgry}};
    return columns;
}

std::span<const SqliteColumn<C::PolyLayerAttribute>> PolyLayerAttributeColumns() {
    static constexpr SqliteColumn<C::PolyLayerAttribute> columns[]{
        {"layerId", &C::PolyLayerAttribute::layerId},
        {"clr", &C::PolyLayerAttribute::clr},
        {"legend", &C::PolyLayerAttribute::legend},
        {"custom_data", &C::PolyLayerAttribute::custom_data}};
    return columns;
}

std::span<const SqliteColumn<C::LayerSubLayer>> LayerSubLayerColumns() {
    static constexpr SqliteColumn<C::LayerSubLayer> columns[]{{"layerId", &C::LayerSubLayer::layerId},
                                                                     {"sub_layerId", &C::LayerSubLayer::sub_layerId}};
    return columns;
}

std::span<const SqliteColumn<C::FdInfo>> FdInfoColumns() {
    static constexpr SqliteColumn<C::FdInfo> columns[]{{"layerId", &C::FdInfo::layerId},
                                                              {"ctgry", &C::FdInfo::ctgry},
                                                              {"depth", &C::FdInfo::depth},
                                                              {"infos", &C::FdInfo::infos}};
    return columns;
}

std::span<const SqliteColumn<C::Point>> PointColumns() {
    static constexpr SqliteColumn<C::Point> columns[]{
        {"rowid", &C::Point::rowid}, {"layerId", &C::Point::layerId}, {"ctgry", &C::Point::ctgry},
        {"lat", &C::Point::lat},     {"lon", &C::Point::lon},         {"title", &C::Point::title},
        {"infos", &C::Point::infos}};
    return columns;
}

std::span<const SqliteColumn<C::PointLayerAttribute>> PointLayerAttributeColumns() {
    static constexpr SqliteColumn<C::PointLayerAttribute> columns[]{
        {"layerId", &C::PointLayerAttribute::layerId},
        {"ctgry", &C::PointLayerAttribute::ctgry},
        {"icon", &C::PointLayerAttribute::icon},
        {"sel_icon", &C::PointLayerAttribute::sel_icon},
        {"custom_data", &C::PointLayerAttribute::custom_data}};
    return columns;
}

std::span<const SqliteColumn<C::TileLayerAttribute>> TileLayerAttributeColumns() {
    static constexpr SqliteColumn<C::TileLayerAttribute> columns[]{{"layerId", &C::TileLayerAttribute::layerId},
                                                                          {"tileUrl", &C::TileLayerAttribute::tileUrl},
                                                                          {"zoom", &C::TileLayerAttribute::zoom},
                                                                          {"alpha", &C::TileLayerAttribute::alpha}};
    return columns;
}

std::span<const SqliteColumn<C::HazardType>> HazardTypeColumns() {
    static constexpr SqliteColumn<C::HazardType> columns[]{{"layerId", &C::HazardType::layerId},
                                                                  {"hzType", &C::HazardType::hzType}};
    return columns;
}

std::span<const SqliteColumn<C::LayerMeta>> LayerMetaColumns() {
    static constexpr SqliteColumn<C::LayerMeta> columns[]{
        {"layerId", &C::LayerMeta::layerId}, {"key", &C::LayerMeta::key}, {"value", &C::LayerMeta::value}};
    return columns;
}

// These names are the aliases given in the SELECT of GetLayerExtents, not columns of one table, so
// the two must be renamed together.
std::span<const SqliteColumn<C::LayerExtent>> LayerExtentColumns() {
    static constexpr SqliteColumn<C::LayerExtent> columns[]{
        {"layerId", &C::LayerExtent::layerId}, {"min_lon", &C::LayerExtent::min_lon},
        {"max_lon", &C::LayerExtent::max_lon}, {"min_lat", &C::LayerExtent::min_lat},
        {"max_lat", &C::LayerExtent::max_lat}};
    return columns;
}

// Takes the result by value so that the row can be moved out of it. Further rows are dropped
// silently; where several match, the query's own order decides which one is returned.
template <class Record>
Record First(std::vector<Record> records) {
    if (records.empty()) {
        throw platform::InvalidOperationException("Sequence contains no elements");
    }
    // front() yields an lvalue, so without the move the record's strings and blobs would be
    // copied.
    return std::move(records.front());
}

// Along one axis, a box that meets the range lies inside it, spans its lower limit or spans its
// upper limit. Two axes give 3 x 3 = 9 cases, and the four texts here cover them with different
// bound values. The first three end in UNION ALL and so must be followed by another subquery.
constexpr const char* kInsideBox =
    "SELECT rid FROM poly_rtree WHERE min_lon >=? AND max_lon <=? AND min_lat >=? AND max_lat <=? UNION ALL ";
// Bound with one corner's longitude twice and its latitude twice: the box must contain that point.
// Used four times.
constexpr const char* kAroundCorner =
    "SELECT rid FROM poly_rtree WHERE min_lon <=? AND max_lon >=? AND min_lat <=? AND max_lat >=? UNION ALL ";
// The box stays within the longitude range and spans one latitude limit, which is bound twice.
constexpr const char* kAcrossLatEdge =
    "SELECT rid FROM poly_rtree WHERE min_lon >=? AND max_lon <=? AND min_lat <=? AND max_lat >=? UNION ALL ";
// The box stays within the latitude range and spans one longitude limit. It has no trailing UNION
// ALL because it also closes the list.
constexpr const char* kAcrossLonEdge =
    "SELECT rid FROM poly_rtree WHERE min_lon <=? AND max_lon >=? AND min_lat >=? AND max_lat <=?";

// The order of the placeholders here fixes the order of the values in PolygonBoxValues: the
// join's, the layer's, then four for each subquery. A box can satisfy several subqueries, as one
// covering the whole search area contains all four corners, but IN tests membership only, so its
// row still comes out once.
std::string BoxQueryText(bool joinSubLayer) {
    // The alias carries poly's row id out of the common table expression, where the outer SELECT
    // matches it against the rid values of the index.
    std::string sql = "WITH temp_table AS (SELECT poly.rowid as rowid, * FROM poly ";
    if (joinSubLayer) {
        sql += "INNER JOIN poly_sub on ( poly_sub.polyId = poly.rowid AND poly_sub.sub_layerId = ? ) ";
    }
    sql += "WHERE layerId = ? ) ";
    sql += "SELECT temp_table.rowid as rowid, * FROM temp_table WHERE temp_table.rowid IN ";
    sql += "(";
    sql += kInsideBox;
    for (int i = 0; i < 4; ++i) {
        sql += kAroundCorner;
    }
    sql += kAcrossLatEdge;
    sql += kAcrossLatEdge;
    sql += std::string(kAcrossLonEdge) + " UNION ALL ";
    sql += kAcrossLonEdge;
    sql += ")";
    return sql;
}

// Each text is built once, on first use, and lives until the program ends, so the returned
// reference stays valid. Initialisation of local statics is thread-safe, which matters as builds
// run on several threads.
const std::string& PolygonBoxQuery(bool joinSubLayer) {
    static const std::string plain = BoxQueryText(false);
    static const std::string joined = BoxQueryText(true);
    return joinSubLayer ? joined : plain;
}

// Sub-layer id (with the join), layer id, then four limits for each of the nine index subqueries.
std::vector<SqliteValue> PolygonBoxValues(int layerId, int subLayerId, float minLon, float maxLon, float minLat,
                                          float maxLat) {
    const double x0 = minLon, x1 = maxLon, y0 = minLat, y1 = maxLat;
    std::vector<SqliteValue> values;
    // Must agree with the flag given to PolygonBoxQuery. Without the join there are 1 + 9 x 4 = 37
    // values, with it 38.
    if (subLayerId != layerId) {
        values.emplace_back(subLayerId);
    }
    values.emplace_back(layerId);
    // For longitudes 139 to 140 and latitudes 35 to 36, a box of 139.5 to 140.5 by 35.2 to 35.4
    // spans only the upper longitude limit, so just the last group, 140, 140, 35, 36, finds it.
    for (const double limit : {x0, x1, y0, y1,     // inside the box
                               x0, x0, y0, y0,     // lower-left corner
                               x0, x0, y1, y1,     // upper-left corner
                               x1, x1, y0, y0,     // lower-right corner
                               x1, x1, y1, y1,     // upper-right corner
                               x0, x1, y0, y0,     // lower edge
                               x0, x1, y1, y1,     // upper edge
                               x0, x0, y0, y1,     // left edge
                               x1, x1, y0, y1}) {  // right edge
        values.emplace_back(limit);
    }
    return values;
}

struct SchemaTable {
    std::string name;
};

std::span<const SqliteColumn<SchemaTable>> SchemaTableColumns() {
    static constexpr SqliteColumn<SchemaTable> columns[]{{"name", &SchemaTable::name}};
    return columns;
}

// MissingSchemaTables reports in this order. layer_meta is left out because GetLayerMetas accepts
// its absence. The array size must match the list: a larger one would add empty names, which would
// be reported as missing tables.
constexpr std::array<std::string_view, 11> kSchemaTables = {
    "poly", "poly_rtree", "poly_sub",     "poly_lyr_attr", "layer_sub_layer", "fd_info",
    "pnt",  "pnt_sub",    "pnt_lyr_attr", "tile_lyr_attr", "hz_type"};

// Reading the schema makes SQLite read the file, which opening alone does not.
std::vector<std::string> TableNames(sqlite3* db) {
    std::vector<std::string> names;
    for (auto& table :
         SqliteMapper(db).Query("SELECT name FROM sqlite_master WHERE type='table'", {}, SchemaTableColumns())) {
        names.push_back(std::move(table.name));
    }
    return names;
}

// Without SQLITE_OPEN_CREATE a missing file makes the open fail instead of leaving a new, empty
// database behind.
int OpenFlags(HazardDataConnection::Threading threading) {
    return SQLITE_OPEN_READWRITE |
           (threading == HazardDataConnection::Threading::Exclusive ? SQLITE_OPEN_NOMUTEX : 0);
}

}  // namespace

HazardDataConnection::HazardDataConnection(const std::string& dbFileName, Threading threading) {
    // A shared connection opens without a mutex flag: the library's default threading mode, serialised in the
    // builds the app links, lets the builds on worker threads and the main thread share it. A library set to another
    // default gets the serialised mode asked for, since the connection is shared all the same. An exclusive one
    // needs no lock: it measured 12 % of a plain box read.
    Open(dbFileName, OpenFlags(threading));
    // A null mutex means that the connection was opened without serialisation. The first handle
    // has to be closed before the second open, since Open overwrites db_.
    if (threading == Threading::Shared && sqlite3_db_mutex(db_) == nullptr) {
        Dispose();
        Open(dbFileName, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX);
    }
    // The destructor does not run for an object whose constructor throws, so from here on each
    // failure must close the handle itself.
    try {
        // HazardType only supplies the template argument, which cannot be deduced from an empty
        // column list; the result is discarded.
        SqliteMapper(db_).Query<HazardType>("PRAGMA default_synchronous = OFF", {}, {});
        // The largest area box of a layer of common density reads just over the default 2 MiB of pages, so each
        // build read them from the file again; 4 MiB holds them (10-15 % of a build) and fills only as far as
        // pages are read. A far denser layer would need more than a cache is worth in memory.
        SqliteMapper(db_).Query<HazardType>("PRAGMA cache_size = -4096", {}, {});
        // HasTable and MissingSchemaTables answer from this list without another query.
        tables_ = TableNames(db_);
    } catch (const platform::SQLiteException& e) {
        Dispose();
        // Keeps SQLite's result code for the caller and adds the file name to the message.
        throw platform::SQLiteException(e.Code(), std::string(e.what()) + ": " + dbFileName);
    } catch (...) {
        Dispose();
        throw;
    }
}

// An exact, case-sensitive match with the names as the schema spells them.
bool HazardDataConnection::HasTable(std::string_view name) const {
    return std::ranges::find(tables_, name) != tables_.end();
}

std::vector<C::LayerMeta> HazardDataConnection::GetLayerMetas() const {
    // Selecting from a table that does not exist would fail, so its absence is turned into an
    // empty result first.
    if (!HasTable("layer_meta")) {
        return {};
    }
    return SqliteMapper(db_).Query("SELECT layerId, key, value FROM layer_meta", {}, LayerMetaColumns());
}

// From the index, which every hazard database has (the rows' own box columns are optional); each entry finds its
// row by row id.
std::vector<C::LayerExtent> HazardDataConnection::GetLayerExtents() const {
    // In SQLite, CROSS JOIN keeps the tables in the written order: the index is scanned once and
    // poly is looked up by row id. Two boxes of 139.0 to 139.5 and 139.4 to 140.0 give a layer the
    // longitudes 139.0 to 140.0. A layer without polygons gets no row.
    return SqliteMapper(db_).Query(
        "SELECT poly.layerId AS layerId, min(r.min_lon) AS min_lon, max(r.max_lon) AS max_lon, "
        "min(r.min_lat) AS min_lat, max(r.max_lat) AS max_lat "
        "FROM poly_rtree AS r CROSS JOIN poly ON poly.rowid = r.rid GROUP BY poly.layerId",
        {}, LayerExtentColumns());
}

std::vector<std::string> HazardDataConnection::MissingSchemaTables() const {
    std::vector<std::string> missing;
    for (const auto name : kSchemaTables) {
        if (!HasTable(name)) {
            missing.emplace_back(name);
        }
    }
    return missing;
}

HazardDataConnection::~HazardDataConnection() { Dispose(); }

void HazardDataConnection::Open(const std::string& dbFileName, int flags) {
    // SQLite usually sets db_ even when the open fails, so the handle must be closed on that path
    // too. It stays null when no memory could be had for it.
    const int opened = sqlite3_open_v2(dbFileName.c_str(), &db_, flags, nullptr);
    if (opened != SQLITE_OK) {
        // The message belongs to the handle and has to be copied before the close. Without a
        // handle, the text comes from the result code alone.
        const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(opened);
        sqlite3_close(db_);
        db_ = nullptr;
        throw platform::SQLiteException(opened, message + ": " + dbFileName);
    }
}

void HazardDataConnection::Dispose() {
    // The cached statements go first, because sqlite3_close_v2 puts off the real close while
    // prepared statements remain.
    for (auto& statement : boxQueries_) {
        statement.Clear();
    }
    // Closing a null handle is a no-op in SQLite, so with db_ reset below, the destructor may
    // follow an explicit Dispose.
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::vector<C::Poly> HazardDataConnection::GetPolygons(int layerId) const { return GetPolygons(layerId, layerId); }

std::vector<C::Poly> HazardDataConnection::GetPolygons(int layerId, int subLayerId) const {
    if (layerId == subLayerId) {
        return SqliteMapper(db_).Query("SELECT poly.rowid as rowid,* FROM poly WHERE layerId=?", {layerId},
                                       PolyColumns());
    }
    // The sub-layer id is bound first because its placeholder stands in the join, ahead of the
    // WHERE clause: layer 5 with sub-layer 7 binds 7, then 5.
    return SqliteMapper(db_).Query(
        "SELECT poly.rowid as rowid,* FROM poly INNER JOIN poly_sub on ( poly_sub.polyId = poly.rowid AND "
        "poly_sub.sub_layerId = ? ) WHERE layerId=?",
        {subLayerId, layerId}, PolyColumns());
}

std::vector<C::Poly> HazardDataConnection::GetPolygons(int layerId, float minLon, float maxLon, float minLat,
                                                       float maxLat) const {
    return GetPolygons(layerId, layerId, minLon, maxLon, minLat, maxLat);
}

std::vector<C::Poly> HazardDataConnection::GetPolygons(int layerId, int subLayerId, float minLon, float maxLon,
                                                       float minLat, float maxLat) const {
    // The comparison of ids that selects the text is repeated inside PolygonBoxValues; both must
    // stay the same or the values shift against the placeholders.
    return SqliteMapper(db_).Query(PolygonBoxQuery(subLayerId != layerId),
                                   PolygonBoxValues(layerId, subLayerId, minLon, maxLon, minLat, maxLat),
                                   PolyColumns());
}

void HazardDataConnection::VisitPolygons(int layerId, int subLayerId, float minLon, float maxLon, float minLat,
                                         float maxLat, const std::function<bool(int)>& wanted,
                                         const std::function<void(const PolyView&)>& visit) const {
    const bool join = subLayerId != layerId;
    // Each slot belongs to one query text, so the index and the text must follow the same join
    // flag.
    SqliteMapper::Statement statement(db_, boxQueries_[join ? 1 : 0], PolygonBoxQuery(join),
                                      PolygonBoxValues(layerId, subLayerId, minLon, maxLon, minLat, maxLat));
    // Column positions are looked up once, before the loop, as they are the same for each row.
    const int rowid = statement.ColumnIndex("rowid");
    const int ctgry = statement.ColumnIndex("ctgry");
    const int subCtgry = statement.ColumnIndex("sub_ctgry");
    const int vtx = statement.ColumnIndex("vtx");
    const int triIdx = statement.ColumnIndex("tri_idx");
    // A negative index marks a column the result lacks. sub_ctgry comes with the join, so a plain
    // query reports 0 for it.
    const auto read = [&](int column) { return column >= 0 ? statement.Int(column) : 0; };
    const auto blob = [&](int column) {
        return column >= 0 ? statement.BlobView(column) : std::span<const std::uint8_t>();
    };
    while (statement.Step()) {
        PolyView row{read(rowid), read(ctgry), read(subCtgry), {}, {}};
        // Reading a large blob can make SQLite load further pages, so a refused row is spared that
        // cost.
        if (wanted(row.rowid)) {
            row.vtx = blob(vtx);
            row.tri_idx = blob(triIdx);
        }
        // Refused rows are visited as well, which keeps the visits in step with the result. The
        // next Step invalidates the blob views, so a visitor that needs the bytes later must copy
        // them.
        visit(row);
    }
}

// The parameters are in the opposite order to the bound values: the query takes polyId first.
// Throws when the polygon is not linked to the sub-layer.
int HazardDataConnection::GetSubCategory(int subLayerId, int polyId) const {
    return First(SqliteMapper(db_).Query("SELECT * FROM poly_sub WHERE polyId=? AND sub_layerId=?",
                                         {polyId, subLayerId}, PolySubColumns()))
        .sub_ctgry;
}

int HazardDataConnection::GetLayerSubLayer(int subLayerId) const {
    return First(SqliteMapper(db_).Query("SELECT * FROM layer_sub_layer WHERE sub_layerId=?", {subLayerId},
                                         LayerSubLayerColumns()))
        .layerId;
}

C::PolyLayerAttribute HazardDataConnection::GetPolygonLayerAttribute(int layerId) const {
    try {
        return First(SqliteMapper(db_).Query("SELECT * FROM poly_lyr_attr WHERE layerId=?", {layerId},
                                             PolyLayerAttributeColumns()));
    } catch (const std::exception&) {
        // Reached both when First finds no row and when the query itself fails. The layer id is
        // still filled in, so the caller can tell which layer the empty record stands for.
        PolyLayerAttribute empty;
        empty.layerId = layerId;
        return empty;
    }
}

// There is no ORDER BY, so rows should be matched by their ctgry and not by position. A layer
// without rows gives an empty list.
std::vector<C::FdInfo> HazardDataConnection::GetFdInfo(int layerId) const {
    return SqliteMapper(db_).Query("SELECT * FROM fd_info WHERE layerId=?", {layerId}, FdInfoColumns());
}

std::vector<C::Point> HazardDataConnection::GetPoints(int layerId, int subLayerId, float minLon, float maxLon,
                                                      float minLat, float maxLat) const {
    // Limits are inclusive, but they are floats widened to double. The float nearest 139.7 is
    // about 139.699997, so as an upper limit it leaves out a point stored as the double 139.7.
    const double x0 = minLon, x1 = maxLon, y0 = minLat, y1 = maxLat;
    if (layerId == subLayerId) {
        return SqliteMapper(db_).Query(
            "SELECT pnt.rowid as rowid,* FROM pnt WHERE layerId=? AND lon>=? AND lon<=? AND lat>=? AND lat<=?",
            {layerId, x0, x1, y0, y1}, PointColumns());
    }
    // PointColumns does not list sub_ctgry, so a point found through a sub-layer still carries the
    // category of its own pnt row.
    return SqliteMapper(db_).Query(
        "SELECT pnt.rowid as rowid,* FROM pnt INNER JOIN pnt_sub on ( pnt_sub.pntId = pnt.rowid AND "
        "pnt_sub.sub_layerId = ? ) WHERE layerId=? AND lon>=? AND lon<=? AND lat>=? AND lat<=?",
        {subLayerId, layerId, x0, x1, y0, y1}, PointColumns());
}

std::vector<C::PointLayerAttribute> HazardDataConnection::GetPointLayerAttributes(int layerId) const {
    return SqliteMapper(db_).Query("SELECT * FROM pnt_lyr_attr WHERE layerId=?", {layerId},
                                   PointLayerAttributeColumns());
}

// Throws when the layer has no row for the category, whereas GetPointLayerAttributes returns an
// empty list for an unknown layer.
C::PointLayerAttribute HazardDataConnection::GetPointLayerAttribute(int layerId, int categoryId) const {
    return First(SqliteMapper(db_).Query("SELECT * FROM pnt_lyr_attr WHERE layerId=? AND ctgry=?",
                                         {layerId, categoryId}, PointLayerAttributeColumns()));
}

// Row ids are unique, so at most one row matches; an unknown id throws.
C::Point HazardDataConnection::GetPoint(int pntId) const {
    return First(
        SqliteMapper(db_).Query("SELECT pnt.rowid as rowid,* FROM pnt WHERE pnt.rowid=?", {pntId}, PointColumns()));
}

C::TileLayerAttribute HazardDataConnection::GetTileLayerAttribute(int layerId) const {
    try {
        return First(SqliteMapper(db_).Query("SELECT * FROM tile_lyr_attr WHERE layerId=?", {layerId},
                                             TileLayerAttributeColumns()));
    } catch (const std::exception&) {
        // The default record has an empty tileUrl, the state that HazardAreaModel::useTileLayer
        // takes as no overlay.
        TileLayerAttribute none;
        none.layerId = layerId;
        return none;
    }
}

// Has no fallback, unlike the layer attribute getters: a layer without a hz_type row throws.
int HazardDataConnection::GetHazardType(int layerId) const {
    return First(SqliteMapper(db_).Query("SELECT * FROM hz_type WHERE layerId=?", {layerId}, HazardTypeColumns()))
        .hzType;
}

}  // namespace QUVO_Base
