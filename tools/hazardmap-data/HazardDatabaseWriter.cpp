/*
 * Encodes geometry into blobs and stages it in temporary tables, then copies it into the final
 * tables under spatially ordered row ids. The Add methods for polygons and points hand out
 * temporary numbers counted from 0, and their sub rows refer to those numbers. Commit turns each
 * number into a row id, copies the held rows through that mapping, packs the R*Tree and closes the
 * database. The layer-level setters skip the staging and insert straight into the final tables
 * inside the same transaction.
 */
#include "tools/hazardmap-data/HazardDatabaseWriter.h"

#include <bit>
#include <filesystem>

#include "platform/core/Exceptions.h"
#include "tools/hazardmap-data/RtreePacker.h"

namespace QUVO_Base::DataTool {

namespace {

// The app's queries name layerId unqualified in joins, so the sub tables carry no column of that name.
// poly has no index on layerId: the box query must stay driven by poly_rtree.
constexpr const char* schema = R"sql(
CREATE TABLE poly (layerId INTEGER NOT NULL, ctgry INTEGER NOT NULL, vtx BLOB NOT NULL, tri_idx BLOB NOT NULL,
                   min_lon REAL, max_lon REAL, min_lat REAL, max_lat REAL);
CREATE VIRTUAL TABLE poly_rtree USING rtree(rid, min_lon, max_lon, min_lat, max_lat);
CREATE TABLE poly_sub (polyId INTEGER NOT NULL, sub_layerId INTEGER NOT NULL, sub_ctgry INTEGER NOT NULL,
                       PRIMARY KEY (polyId, sub_layerId));
CREATE TABLE poly_lyr_attr (layerId INTEGER PRIMARY KEY, clr TEXT, legend TEXT, custom_data TEXT);
CREATE TABLE layer_sub_layer (layerId INTEGER NOT NULL, sub_layerId INTEGER PRIMARY KEY);
CREATE TABLE fd_info (layerId INTEGER NOT NULL, ctgry INTEGER NOT NULL, depth REAL NOT NULL, infos TEXT,
                      PRIMARY KEY (layerId, ctgry));
CREATE TABLE pnt (layerId INTEGER NOT NULL, ctgry INTEGER NOT NULL, lat REAL NOT NULL, lon REAL NOT NULL,
                  title TEXT, infos TEXT);
CREATE INDEX pnt_layer ON pnt (layerId, lon);
CREATE TABLE pnt_sub (pntId INTEGER NOT NULL, sub_layerId INTEGER NOT NULL, sub_ctgry INTEGER NOT NULL,
                      PRIMARY KEY (pntId, sub_layerId));
CREATE TABLE pnt_lyr_attr (layerId INTEGER NOT NULL, ctgry INTEGER NOT NULL, icon TEXT, sel_icon TEXT,
                           custom_data TEXT, PRIMARY KEY (layerId, ctgry));
CREATE TABLE tile_lyr_attr (layerId INTEGER PRIMARY KEY, tileUrl TEXT, zoom INTEGER, alpha REAL);
CREATE TABLE hz_type (layerId INTEGER PRIMARY KEY, hzType INTEGER NOT NULL);
CREATE TABLE layer_meta (layerId INTEGER NOT NULL, key TEXT NOT NULL, value, PRIMARY KEY (layerId, key));
)sql";

// Rows held until Commit, numbered in the order they came; *_id maps a number to the row id it is written under.
constexpr const char* heldRows = R"sql(
CREATE TEMP TABLE held_poly (n INTEGER PRIMARY KEY, layerId, ctgry, vtx, tri_idx, min_lon, max_lon, min_lat, max_lat);
CREATE TEMP TABLE held_poly_sub (n INTEGER NOT NULL, sub_layerId, sub_ctgry);
CREATE TEMP TABLE held_pnt (n INTEGER PRIMARY KEY, layerId, ctgry, lat, lon, title, infos);
CREATE TEMP TABLE held_pnt_sub (n INTEGER NOT NULL, sub_layerId, sub_ctgry);
CREATE TEMP TABLE held_poly_id (id INTEGER PRIMARY KEY, n INTEGER NOT NULL UNIQUE);
CREATE TEMP TABLE held_pnt_id (id INTEGER PRIMARY KEY, n INTEGER NOT NULL UNIQUE);
)sql";

// Written in row-id order, so each table's pages fill in spatial order too.
constexpr const char* writeHeld = R"sql(
INSERT INTO poly (rowid, layerId, ctgry, vtx, tri_idx, min_lon, max_lon, min_lat, max_lat)
    SELECT m.id, h.layerId, h.ctgry, h.vtx, h.tri_idx, h.min_lon, h.max_lon, h.min_lat, h.max_lat
    FROM held_poly_id m JOIN held_poly h ON h.n = m.n ORDER BY m.id;
INSERT INTO poly_rtree (rid, min_lon, max_lon, min_lat, max_lat)
    SELECT m.id, h.min_lon, h.max_lon, h.min_lat, h.max_lat FROM held_poly_id m JOIN held_poly h ON h.n = m.n
    ORDER BY m.id;
INSERT INTO poly_sub (polyId, sub_layerId, sub_ctgry)
    SELECT m.id, s.sub_layerId, s.sub_ctgry FROM held_poly_sub s JOIN held_poly_id m ON m.n = s.n ORDER BY m.id;
INSERT INTO pnt (rowid, layerId, ctgry, lat, lon, title, infos)
    SELECT m.id, h.layerId, h.ctgry, h.lat, h.lon, h.title, h.infos FROM held_pnt_id m JOIN held_pnt h ON h.n = m.n
    ORDER BY m.id;
INSERT INTO pnt_sub (pntId, sub_layerId, sub_ctgry)
    SELECT m.id, s.sub_layerId, s.sub_ctgry FROM held_pnt_sub s JOIN held_pnt_id m ON m.n = s.n ORDER BY m.id;
WITH extent AS MATERIALIZED (SELECT layerId, min(min_lon) AS w, max(max_lon) AS e, min(min_lat) AS s,
                                     max(max_lat) AS n FROM held_poly GROUP BY layerId)
INSERT INTO layer_meta (layerId, key, value)
    SELECT layerId, 'min_lon', w FROM extent UNION ALL SELECT layerId, 'max_lon', e FROM extent UNION ALL
    SELECT layerId, 'min_lat', s FROM extent UNION ALL SELECT layerId, 'max_lat', n FROM extent;
DROP TABLE held_poly; DROP TABLE held_poly_sub; DROP TABLE held_pnt; DROP TABLE held_pnt_sub;
DROP TABLE held_poly_id; DROP TABLE held_pnt_id;
)sql";

// Shifting takes the bytes from the value, not from memory, so the result is the same on any host
// byte order. The 32-bit value 258 (0x00000102) appends 02 01 00 00. Callers pass unsigned types,
// so the shifts bring in no sign bits.
template <class T>
void AppendLittleEndian(std::vector<std::uint8_t>& bytes, T value) {
    for (size_t i = 0; i < sizeof(T); ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// Called from inside the constructor's initializer list, because SQLite can only prepare a
// statement against tables that exist. BEGIN comes last, so the tables are created outside the
// transaction that holds the rows. It returns the database so that the first Prepare can be
// chained onto it.
SqliteDatabase& Created(SqliteDatabase& db) {
    db.Execute(schema);
    db.Execute(heldRows);
    db.Execute("BEGIN");
    return db;
}

// Runs while the argument of db_ is evaluated, so an existing file is refused before SQLite opens
// it.
std::string RequireNew(const std::string& path) {
    if (std::filesystem::exists(path)) {
        throw platform::IOException("will not overwrite an existing database: " + path);
    }
    return path;
}

}  // namespace

// The initializers depend on the declaration order in the class: db_ must come first, and
// insertPoly_ next, since its initializer creates the tables that the other three statements name.
HazardDatabaseWriter::HazardDatabaseWriter(const std::string& path)
    : db_(RequireNew(path), SqliteDatabase::Mode::Create),
      insertPoly_(Created(db_).Prepare(
          "INSERT INTO held_poly (n, layerId, ctgry, vtx, tri_idx, min_lon, max_lon, min_lat, max_lat) "
          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")),
      insertPolySub_(db_.Prepare("INSERT INTO held_poly_sub (n, sub_layerId, sub_ctgry) VALUES (?, ?, ?)")),
      insertPnt_(
          db_.Prepare("INSERT INTO held_pnt (n, layerId, ctgry, lat, lon, title, infos) VALUES (?, ?, ?, ?, ?, ?, ?)")),
      insertPntSub_(db_.Prepare("INSERT INTO held_pnt_sub (n, sub_layerId, sub_ctgry) VALUES (?, ?, ?)")) {}

// The number returned is the count of polygons added before this one, so it matches the polygon's
// position in polyOrder_. The first polygon gets 0, the second 1.
long long HazardDatabaseWriter::AddPolygon(int layerId, int ctgry, const PolygonMesh& mesh) {
    const auto vtx = EncodeVertices(mesh.lonLat);
    const auto triIdx = EncodeIndices(mesh.indices);
    const auto n = static_cast<long long>(polyOrder_.Size());
    // The spans only point at vtx and triIdx, so both vectors must stay alive until Run returns.
    insertPoly_.Run({n, layerId, ctgry, std::span<const std::uint8_t>(vtx), std::span<const std::uint8_t>(triIdx),
                     mesh.minLon, mesh.maxLon, mesh.minLat, mesh.maxLat});
    // A polygon is ordered by the centre of its box: longitudes 139.0 to 139.5 and latitudes 35.0
    // to 35.25 give (139.25, 35.125). Adding it after the insert keeps the numbering in step with
    // the table if Run throws.
    polyOrder_.Add((mesh.minLon + mesh.maxLon) / 2, (mesh.minLat + mesh.maxLat) / 2);
    return n;
}

// polyId is the number from AddPolygon, not a row id; Commit replaces it. The final table is keyed
// by polygon and sub-layer, so a second category for the same pair does not conflict here but does
// at Commit.
void HazardDatabaseWriter::AddPolygonSub(long long polyId, int subLayerId, int subCtgry) {
    insertPolySub_.Run({polyId, subLayerId, subCtgry});
}

// Points are numbered separately from polygons, so the same number can stand for one of each. The
// parameters come as lon, lat while the columns are bound as lat, lon.
long long HazardDatabaseWriter::AddPoint(int layerId, int ctgry, double lon, double lat, const std::string& title,
                                         const std::string& infosJson) {
    const auto n = static_cast<long long>(pntOrder_.Size());
    insertPnt_.Run({n, layerId, ctgry, lat, lon, title, infosJson});
    pntOrder_.Add(lon, lat);
    return n;
}

// pntId must come from AddPoint, since a number that matches no held point finds no partner in
// Commit's join and its row is left out.
void HazardDatabaseWriter::AddPointSub(long long pntId, int subLayerId, int subCtgry) {
    insertPntSub_.Run({pntId, subLayerId, subCtgry});
}

// layerId is the primary key of hz_type, so this can be called once for a layer. Like the other
// layer-level setters, it prepares its statement on every call, while the per-feature inserts
// reuse theirs.
void HazardDatabaseWriter::SetHazardType(int layerId, int hzType) {
    db_.Prepare("INSERT INTO hz_type (layerId, hzType) VALUES (?, ?)").Run({layerId, hzType});
}

// The key is the sub-layer's id, so a layer can have several sub-layers but a sub-layer has only
// one parent.
void HazardDatabaseWriter::SetSubLayer(int layerId, int subLayerId) {
    db_.Prepare("INSERT INTO layer_sub_layer (layerId, sub_layerId) VALUES (?, ?)").Run({layerId, subLayerId});
}

void HazardDatabaseWriter::SetPolygonLayerAttribute(int layerId, const std::string& clr, const std::string& legend,
                                                    const std::string& customData) {
    db_.Prepare("INSERT INTO poly_lyr_attr (layerId, clr, legend, custom_data) VALUES (?, ?, ?, ?)")
        .Run({layerId, clr, legend, customData});
}

// One row for each layer and category; a repeated pair violates the primary key.
void HazardDatabaseWriter::AddFdInfo(int layerId, int ctgry, double depth, const std::string& infosJson) {
    db_.Prepare("INSERT INTO fd_info (layerId, ctgry, depth, infos) VALUES (?, ?, ?, ?)")
        .Run({layerId, ctgry, depth, infosJson});
}

void HazardDatabaseWriter::AddPointLayerAttribute(int layerId, int ctgry, const std::string& icon,
                                                  const std::string& selIcon, const std::string& customData) {
    db_.Prepare("INSERT INTO pnt_lyr_attr (layerId, ctgry, icon, sel_icon, custom_data) VALUES (?, ?, ?, ?, ?)")
        .Run({layerId, ctgry, icon, selIcon, customData});
}

void HazardDatabaseWriter::SetTileLayerAttribute(int layerId, const std::string& tileUrl, int zoom, double alpha) {
    db_.Prepare("INSERT INTO tile_lyr_attr (layerId, tileUrl, zoom, alpha) VALUES (?, ?, ?, ?)")
        .Run({layerId, tileUrl, zoom, alpha});
}

// The value column has no declared type, so these strings can stand beside the numeric extents
// that Commit adds. The keys min_lon, max_lon, min_lat and max_lat must stay free for a layer with
// polygons, or Commit's insert conflicts with them.
void HazardDatabaseWriter::SetLayerMeta(int layerId, const std::string& key, const std::string& value) {
    db_.Prepare("INSERT INTO layer_meta (layerId, key, value) VALUES (?, ?, ?)").Run({layerId, key, value});
}

// Both id maps must be filled before writeHeld joins against them, and the R*Tree must have its
// rows before it is packed. This is the last call on a writer: the held tables are dropped and the
// database is closed.
void HazardDatabaseWriter::Commit() {
    WriteOrder("held_poly_id", polyOrder_);
    WriteOrder("held_pnt_id", pntOrder_);
    db_.Execute(writeHeld);
    RtreePacker::Pack(db_, "poly_rtree");
    db_.Execute("COMMIT");
    db_.Close();
}

// If the order yields the numbers 2, 0, 1, the map holds id 1 for 2, id 2 for 0 and id 3 for 1. A
// sub row held for number 0 is then written with id 2.
void HazardDatabaseWriter::WriteOrder(const char* table, const SpatialOrder& order) {
    auto insert = db_.Prepare("INSERT INTO " + std::string(table) + " (id, n) VALUES (?, ?)");
    long long id = 0;
    for (const std::size_t n : order.WriteOrder()) {
        // Row ids start at 1 while held numbers start at 0, so the two must not be mixed up.
        insert.Run({++id, static_cast<long long>(n)});
    }
}

std::vector<std::uint8_t> HazardDatabaseWriter::EncodeVertices(const std::vector<double>& lonLat) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(lonLat.size() * 8);
    for (const double value : lonLat) {
        // bit_cast keeps the exact bit pattern of the double: 1.0 is 0x3FF0000000000000 and is
        // stored as six zero bytes, then F0 3F. A vertex therefore takes 16 bytes, and an empty
        // list gives an empty blob.
        AppendLittleEndian(bytes, std::bit_cast<std::uint64_t>(value));
    }
    return bytes;
}

std::vector<std::uint8_t> HazardDatabaseWriter::EncodeIndices(const std::vector<std::int32_t>& indices) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(indices.size() * 4);
    for (const std::int32_t index : indices) {
        // The cast to unsigned keeps the 32 bits as they are, so each index takes four bytes and a
        // triangle twelve.
        AppendLittleEndian(bytes, static_cast<std::uint32_t>(index));
    }
    return bytes;
}

}  // namespace QUVO_Base::DataTool
