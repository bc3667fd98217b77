/*
 * Writes SQLite hazard databases for tests. Opening a HazardTestDb creates the tables, and the Add
 * methods then each bind and run inserts through a short-lived Statement until Close or the
 * destructor ends the connection. Polygons pass from box to vertex list to blobs, and end as a row
 * plus an index entry that share one id. FileBytes takes another path: it builds a database in
 * memory and returns its file image. SQL errors surface as std::runtime_error with SQLite's
 * message or the failed statements.
 */
#include "hazard_data/HazardTestDb.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <stdexcept>

namespace hazardtest {

namespace {

// The inserts without a column list rely on the column order here. The tables declare no key of
// their own, so a row's id is SQLite's rowid, and rid in poly_rtree has to repeat the rowid of its
// poly row.
constexpr const char* kSchema = R"sql(
CREATE TABLE poly (layerId INTEGER, ctgry INTEGER, vtx BLOB, tri_idx BLOB,
                   min_lon REAL, max_lon REAL, min_lat REAL, max_lat REAL);
CREATE VIRTUAL TABLE poly_rtree USING rtree(rid, min_lon, max_lon, min_lat, max_lat);
CREATE TABLE poly_sub (polyId INTEGER, sub_layerId INTEGER, sub_ctgry INTEGER);
CREATE TABLE poly_lyr_attr (layerId INTEGER, clr TEXT, legend TEXT, custom_data TEXT);
CREATE TABLE layer_sub_layer (layerId INTEGER, sub_layerId INTEGER);
CREATE TABLE fd_info (layerId INTEGER, ctgry INTEGER, depth REAL, infos TEXT);
CREATE TABLE pnt (layerId INTEGER, ctgry INTEGER, lat REAL, lon REAL, title TEXT, infos TEXT);
CREATE TABLE pnt_sub (pntId INTEGER, sub_layerId INTEGER, sub_ctgry INTEGER);
CREATE TABLE pnt_lyr_attr (layerId INTEGER, ctgry INTEGER, icon TEXT, sel_icon TEXT, custom_data TEXT);
CREATE TABLE tile_lyr_attr (layerId INTEGER, tileUrl TEXT, zoom INTEGER, alpha REAL);
CREATE TABLE hz_type (layerId INTEGER, hzType INTEGER);
)sql";

// Owns one prepared statement for the length of an expression: prepare, chain the Bind calls, then
// Run. Parameter numbers start at 1.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        // When this fails SQLite leaves stmt_ null, so nothing is left to finalize even though the
        // destructor does not run after the throw.
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement& Bind(int index, int value) { return Check(sqlite3_bind_int(stmt_, index, value)); }
    Statement& Bind(int index, double value) { return Check(sqlite3_bind_double(stmt_, index, value)); }
    Statement& Bind(int index, const std::string& value) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the string may go before Run. The
        // length of -1 reads up to the first NUL, so text after one would be dropped.
        return Check(sqlite3_bind_text(stmt_, index, value.c_str(), -1, SQLITE_TRANSIENT));
    }
    Statement& Bind(int index, const std::vector<std::uint8_t>& value) {
        // An empty vector may hand over a null pointer, which SQLite stores as NULL and not as a
        // blob of no bytes.
        return Check(sqlite3_bind_blob(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
    }
    int Run() {
        // Expects a statement that yields no rows; a SELECT that found one would return SQLITE_ROW
        // and throw.
        if (sqlite3_step(stmt_) != SQLITE_DONE) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
        // The value belongs to the connection, not to this statement, so it is read straight after
        // the step. It means something only after an insert.
        return static_cast<int>(sqlite3_last_insert_rowid(db_));
    }

  private:
    // Turns a failed bind into an exception and otherwise returns the statement, which is what
    // lets the calls be chained.
    Statement& Check(int rc) {
        if (rc != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
        return *this;
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

TempFolder::TempFolder() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() / ("hazard-test-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The overload with an error code does not throw; an exception leaving a destructor would end
    // the test program.
    std::filesystem::remove_all(path_, ignored);
}

HazardTestDb::HazardTestDb(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(db_));
    }
    // Gives up durability for speed, as the file need not survive a crash. The rollback journal
    // stays in memory, so no journal file appears beside the database.
    Exec("PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY;");
    // The tables are created without IF NOT EXISTS, so the path must not already hold a database
    // with this schema.
    Exec(kSchema);
}

void HazardTestDb::ExecOn(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // Copied before sqlite3_free releases the buffer. The connection is closed ahead of the throw
    // as well, so a failed statement does not keep the file open.
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        throw std::runtime_error(message);
    }
}

std::string HazardTestDb::FileBytes(const std::string& sql, bool withSchema) {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
        throw std::runtime_error("cannot open a database in memory");
    }
    const std::string statements = (withSchema ? std::string(kSchema) : std::string()) + sql;
    sqlite3_int64 size = 0;
    unsigned char* bytes = nullptr;
    // If a statement fails, bytes stays null and the check after the close reports it, so the
    // connection is closed on both paths.
    if (sqlite3_exec(db, statements.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) {
        // Without flags the result is a separate buffer that belongs to the caller. It therefore
        // outlives the connection and has to be released with sqlite3_free.
        bytes = sqlite3_serialize(db, "main", &size, 0);
    }
    sqlite3_close(db);
    if (bytes == nullptr) {
        throw std::runtime_error("cannot make the database: " + statements);
    }
    // Built with an explicit size because a database image contains zero bytes.
    std::string file(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
    sqlite3_free(bytes);
    return file;
}

HazardTestDb::~HazardTestDb() { Close(); }

void HazardTestDb::Close() {
    // SQLite ignores a null handle, so the destructor may follow an explicit Close. SQLite would
    // refuse to close while statements are open, but each Statement here is gone by the end of its
    // expression.
    sqlite3_close(db_);
    db_ = nullptr;
}

std::vector<std::uint8_t> HazardTestDb::VtxBlob(const std::vector<LonLat>& vertices) {
    // Longitude fills bytes 0 to 7 of a vertex and latitude bytes 8 to 15, in the machine's own
    // byte order; vertex 1 starts at byte 16.
    std::vector<std::uint8_t> blob(vertices.size() * 16);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        std::memcpy(blob.data() + i * 16, &vertices[i].first, 8);
        std::memcpy(blob.data() + i * 16 + 8, &vertices[i].second, 8);
    }
    return blob;
}

std::vector<std::uint8_t> HazardTestDb::TriBlob(const std::vector<std::int32_t>& indices) {
    // Four bytes per index, with no check of count or range, so tests can also make blobs that a
    // decoder must reject.
    std::vector<std::uint8_t> blob(indices.size() * 4);
    std::memcpy(blob.data(), indices.data(), blob.size());
    return blob;
}

void HazardTestDb::Exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error != nullptr ? error : "sqlite3_exec failed";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

int HazardTestDb::AddPolygon(int layerId, int ctgry, const std::vector<std::uint8_t>& vtx,
                             const std::vector<std::uint8_t>& triIdx, double minLon, double maxLon, double minLat,
                             double maxLat) {
    // The id is kept from this first insert, so that the index row below can carry the same one.
    // The box and blobs are stored as given and not compared, which allows rows whose box does not
    // fit their vertices.
    const int rowid = Statement(db_,
                                "INSERT INTO poly (layerId, ctgry, vtx, tri_idx, min_lon, max_lon, min_lat, max_lat) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                          .Bind(1, layerId)
                          .Bind(2, ctgry)
                          .Bind(3, vtx)
                          .Bind(4, triIdx)
                          .Bind(5, minLon)
                          .Bind(6, maxLon)
                          .Bind(7, minLat)
                          .Bind(8, maxLat)
                          .Run();
    Statement(db_, "INSERT INTO poly_rtree VALUES (?, ?, ?, ?, ?)")
        .Bind(1, rowid)
        .Bind(2, minLon)
        .Bind(3, maxLon)
        .Bind(4, minLat)
        .Bind(5, maxLat)
        .Run();
    return rowid;
}

int HazardTestDb::AddPolygon(int layerId, int ctgry, const std::vector<LonLat>& vertices,
                             const std::vector<std::int32_t>& indices) {
    // Needs at least one vertex, as the iterators are dereferenced below. Longitudes 1, 4 and 2
    // give 1 and 4; latitudes are searched separately, so the box corners need not be vertices.
    const auto [lonMin, lonMax] =
        std::minmax_element(vertices.begin(), vertices.end(), [](auto& a, auto& b) { return a.first < b.first; });
    const auto [latMin, latMax] =
        std::minmax_element(vertices.begin(), vertices.end(), [](auto& a, auto& b) { return a.second < b.second; });
    return AddPolygon(layerId, ctgry, VtxBlob(vertices), TriBlob(indices), lonMin->first, lonMax->first, latMin->second,
                      latMax->second);
}

int HazardTestDb::AddBox(int layerId, int ctgry, double minLon, double minLat, double maxLon, double maxLat) {
    // The corners go round the rectangle, and the two triangles share the diagonal from corner 0
    // to corner 2. Mind the order of the arguments: minLon, minLat, maxLon, maxLat here, but both
    // longitudes first in AddPolygon.
    return AddPolygon(layerId, ctgry, {{minLon, minLat}, {maxLon, minLat}, {maxLon, maxLat}, {minLon, maxLat}},
                      {0, 1, 2, 0, 2, 3});
}

void HazardTestDb::AddPolySub(int polyId, int subLayerId, int subCtgry) {
    // polyId is the id AddPolygon returned. The schema has no foreign keys, so an id without a
    // polygon is stored too.
    Statement(db_, "INSERT INTO poly_sub VALUES (?, ?, ?)").Bind(1, polyId).Bind(2, subLayerId).Bind(3, subCtgry).Run();
}

void HazardTestDb::AddSubLayer(int layerId, int subLayerId) {
    Statement(db_, "INSERT INTO layer_sub_layer VALUES (?, ?)").Bind(1, layerId).Bind(2, subLayerId).Run();
}

int HazardTestDb::AddPoint(int layerId, int ctgry, double lon, double lat, const std::string& title,
                           const std::string& infos) {
    // The columns put latitude before longitude, the parameters the other way round; parameters 3
    // and 4 are bound to match the columns.
    return Statement(db_, "INSERT INTO pnt (layerId, ctgry, lat, lon, title, infos) VALUES (?, ?, ?, ?, ?, ?)")
        .Bind(1, layerId)
        .Bind(2, ctgry)
        .Bind(3, lat)
        .Bind(4, lon)
        .Bind(5, title)
        .Bind(6, infos)
        .Run();
}

void HazardTestDb::AddPointSub(int pntId, int subLayerId, int subCtgry) {
    Statement(db_, "INSERT INTO pnt_sub VALUES (?, ?, ?)").Bind(1, pntId).Bind(2, subLayerId).Bind(3, subCtgry).Run();
}

void HazardTestDb::AddPolyAttr(int layerId, const std::string& clr, const std::string& legend) {
    Statement(db_, "INSERT INTO poly_lyr_attr VALUES (?, ?, ?, '')")
        .Bind(1, layerId)
        .Bind(2, clr)
        .Bind(3, legend)
        .Run();
}

void HazardTestDb::AddPointAttr(int layerId, int ctgry, const std::string& icon, const std::string& selIcon,
                                const std::string& customData) {
    Statement(db_, "INSERT INTO pnt_lyr_attr VALUES (?, ?, ?, ?, ?)")
        .Bind(1, layerId)
        .Bind(2, ctgry)
        .Bind(3, icon)
        .Bind(4, selIcon)
        .Bind(5, customData)
        .Run();
}

void HazardTestDb::AddFdInfo(int layerId, int ctgry, double depth, const std::string& infos) {
    Statement(db_, "INSERT INTO fd_info VALUES (?, ?, ?, ?)")
        .Bind(1, layerId)
        .Bind(2, ctgry)
        .Bind(3, depth)
        .Bind(4, infos)
        .Run();
}

void HazardTestDb::AddTileAttr(int layerId, const std::string& tileUrl, int zoom, double alpha) {
    Statement(db_, "INSERT INTO tile_lyr_attr VALUES (?, ?, ?, ?)")
        .Bind(1, layerId)
        .Bind(2, tileUrl)
        .Bind(3, zoom)
        .Bind(4, alpha)
        .Run();
}

void HazardTestDb::SetType(int layerId, int hzType) {
    // Adds a row and replaces none: hz_type has no unique key, so a second call for the same layer
    // leaves two rows.
    Statement(db_, "INSERT INTO hz_type VALUES (?, ?)").Bind(1, layerId).Bind(2, hzType).Run();
}

}  // namespace hazardtest
