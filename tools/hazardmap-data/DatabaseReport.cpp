/*
 * Prints a readable summary of a hazard map database: tables that are missing, then for each layer
 * its kind, the number and bounding box of its polygons and points, and its attribute rows. The
 * constructor of Inspection opens the database read-only and records which tables exist; Run then
 * collects the layer ids and prints the layers one by one. Queries first consult that record, so
 * an incomplete database still gives a report instead of a failed query. Polygons and points are
 * stored under the owning layer, which is why a sub-layer's owner is passed along with its own id.
 */
#include "tools/hazardmap-data/DatabaseReport.h"

#include <filesystem>
#include <iomanip>
#include <set>
#include <vector>

#include "platform/core/Exceptions.h"
#include "tools/hazardmap-data/SqliteDatabase.h"

namespace QUVO_Base::DataTool {

namespace {

// The tables whose absence is worth a line in the report; layer_meta is left out since it is
// optional.
constexpr const char* tables[] = {"poly", "poly_rtree", "poly_sub",     "poly_lyr_attr", "layer_sub_layer", "fd_info",
                                  "pnt",  "pnt_sub",    "pnt_lyr_attr", "tile_lyr_attr", "hz_type"};

std::string KindName(long long hzType) {
    switch (hzType) {
        case 0:
            return "icon";
        case 1:
            return "area";
        case 2:
            return "flood-depth area";
        default:
            return "unknown kind " + std::to_string(hzType);
    }
}

class Inspection {
  public:
    Inspection(const std::string& path, std::ostream& out) : db_(path, SqliteDatabase::Mode::ReadOnly), out_(out) {
        // Six decimals of a degree are about 0.1 m. The setting stays on the caller's stream
        // afterwards.
        out_ << std::fixed << std::setprecision(6);
        for (const char* table : tables) {
            if (db_.HasTable(table)) {
                present_.insert(table);
            } else {
                out_ << "missing table " << table << "\n";
            }
        }
        // Older databases have no layer_meta; the app then says it does not know the data's date.
        if (db_.HasTable("layer_meta")) {
            present_.insert("layer_meta");
        }
    }

    void Run() {
        for (const long long layerId : LayerIds()) {
            PrintLayer(layerId);
        }
    }

  private:
    bool Has(const char* table) const { return present_.contains(table); }

    std::vector<long long> Column(const std::string& sql, const std::vector<SqliteDatabase::Value>& values = {}) {
        auto statement = db_.Prepare(sql);
        statement.Bind(values);
        std::vector<long long> result;
        while (statement.Step()) {
            result.push_back(statement.Integer(0));
        }
        return result;
    }

    // Collected from several tables, so that a layer with polygons but no hz_type row still
    // appears, as "no kind". The set removes duplicates and gives rising order.
    std::set<long long> LayerIds() {
        std::set<long long> ids;
        const std::pair<const char*, const char*> sources[] = {
            {"hz_type", "layerId"},       {"poly", "layerId"},
            {"pnt", "layerId"},           {"layer_sub_layer", "sub_layerId"},
            {"poly_lyr_attr", "layerId"}, {"tile_lyr_attr", "layerId"}};
        for (const auto& [table, column] : sources) {
            if (Has(table)) {
                for (const long long id : Column(std::string("SELECT DISTINCT ") + column + " FROM " + table)) {
                    ids.insert(id);
                }
            }
        }
        return ids;
    }

    void PrintLayer(long long layerId) {
        const auto parents = Has("layer_sub_layer")
                                 ? Column("SELECT layerId FROM layer_sub_layer WHERE sub_layerId=?", {layerId})
                                 : std::vector<long long>();
        // A layer without a parent is its own owner. The kind is looked up by owner: if layer 1
        // has hzType 2 and the sub-layer 2, the line reads "layer 2: flood-depth area, sub-layer
        // of 1".
        const long long owner = parents.empty() ? layerId : parents.front();
        const auto kinds =
            Has("hz_type") ? Column("SELECT hzType FROM hz_type WHERE layerId=?", {owner}) : std::vector<long long>();
        out_ << "layer " << layerId << ": " << (kinds.empty() ? "no kind" : KindName(kinds.front()));
        if (!parents.empty()) {
            out_ << ", sub-layer of " << owner;
        }
        out_ << "\n";
        PrintPolygons(layerId, owner);
        PrintPoints(layerId, owner);
        PrintAttributes(layerId);
    }

    // The query must give the count, minimum and maximum longitude, then minimum and maximum
    // latitude. An aggregate without GROUP BY yields one row even when nothing matches, so the
    // result of Step is not checked; the borders are then NULL, and the zero count returns before
    // they are read.
    void PrintBox(const std::string& what, const std::string& sql, const std::vector<SqliteDatabase::Value>& values) {
        auto statement = db_.Prepare(sql);
        statement.Bind(values).Step();
        if (statement.Integer(0) == 0) {
            return;
        }
        out_ << "  " << what << " " << statement.Integer(0) << ", box lon " << statement.Double(1) << " .. "
             << statement.Double(2) << ", lat " << statement.Double(3) << " .. " << statement.Double(4) << "\n";
    }

    void PrintPolygons(long long layerId, long long owner) {
        if (!Has("poly") || !Has("poly_rtree")) {
            return;
        }
        const bool sub = layerId != owner && Has("poly_sub");
        // The join's placeholder comes before the one in WHERE, so the sub-layer's id must be
        // bound first and the owner's second.
        const std::string join = sub ? " JOIN poly_sub s ON s.polyId = p.rowid AND s.sub_layerId = ?" : "";
        PrintBox("polygons",
                 "SELECT count(*), min(r.min_lon), max(r.max_lon), min(r.min_lat), max(r.max_lat) FROM poly p"
                 " JOIN poly_rtree r ON r.rid = p.rowid" +
                     join + " WHERE p.layerId = ?",
                 sub ? std::vector<SqliteDatabase::Value>{layerId, owner} : std::vector<SqliteDatabase::Value>{owner});
        // Counts polygons whose vtx is no multiple of 16 bytes or whose tri_idx is none of 12: a
        // vtx of 40 bytes leaves 8 over, one of 48 passes. poly_rtree is not joined here, so
        // polygons without an entry there are checked too.
        auto blobs = db_.Prepare("SELECT count(*) FROM poly p" + join +
                                 " WHERE p.layerId = ? AND (length(p.vtx) % 16 != 0 OR length(p.tri_idx) % 12 != 0)");
        blobs.Bind(sub ? std::vector<SqliteDatabase::Value>{layerId, owner} : std::vector<SqliteDatabase::Value>{owner})
            .Step();
        if (blobs.Integer(0) > 0) {
            out_ << "  malformed geometry blobs: " << blobs.Integer(0) << "\n";
        }
    }

    void PrintPoints(long long layerId, long long owner) {
        if (!Has("pnt")) {
            return;
        }
        // Points carry their own coordinates, so no R*Tree is joined; values are bound in the same
        // order as for polygons.
        const bool sub = layerId != owner && Has("pnt_sub");
        const std::string join = sub ? " JOIN pnt_sub s ON s.pntId = p.rowid AND s.sub_layerId = ?" : "";
        PrintBox("points",
                 "SELECT count(*), min(p.lon), max(p.lon), min(p.lat), max(p.lat) FROM pnt p" + join +
                     " WHERE p.layerId = ?",
                 sub ? std::vector<SqliteDatabase::Value>{layerId, owner} : std::vector<SqliteDatabase::Value>{owner});
    }

    void PrintRows(const char* table, const std::string& label, long long layerId) {
        if (!Has(table)) {
            return;
        }
        auto statement = db_.Prepare(std::string("SELECT * FROM ") + table + " WHERE layerId=?");
        statement.Bind({layerId});
        while (statement.Step()) {
            out_ << "  " << label << ":";
            // Names come from the result, so whatever columns the table has are shown; layerId is
            // left out as the heading already gives it.
            for (int column = 0; column < statement.ColumnCount(); ++column) {
                if (statement.ColumnName(column) != "layerId") {
                    out_ << " " << statement.ColumnName(column) << "=" << statement.Text(column);
                }
            }
            out_ << "\n";
        }
    }

    // One line of key=value pairs, in key order.
    void PrintMeta(long long layerId) {
        if (!Has("layer_meta")) {
            return;
        }
        auto statement = db_.Prepare("SELECT key, value FROM layer_meta WHERE layerId=? ORDER BY key");
        statement.Bind({layerId});
        // Gathered first so that a layer without entries prints no label.
        std::string line;
        while (statement.Step()) {
            line += " " + statement.Text(0) + "=" + statement.Text(1);
        }
        if (!line.empty()) {
            out_ << "  layer_meta:" << line << "\n";
        }
    }

    // Looked up by the layer's own id, so a sub-layer shows its own attributes and not its
    // owner's.
    void PrintAttributes(long long layerId) {
        PrintMeta(layerId);
        PrintRows("poly_lyr_attr", "poly_lyr_attr", layerId);
        PrintRows("fd_info", "fd_info", layerId);
        PrintRows("pnt_lyr_attr", "pnt_lyr_attr", layerId);
        PrintRows("tile_lyr_attr", "tile_lyr_attr", layerId);
    }

    SqliteDatabase db_;
    // Held by reference: the stream must outlive the inspection.
    std::ostream& out_;
    std::set<std::string> present_;
};

}  // namespace

void DatabaseReport::Inspect(const std::string& dbPath, std::ostream& out) {
    if (!std::filesystem::is_regular_file(dbPath)) {
        throw platform::IOException("no database file: " + dbPath);
    }
    // Printed before Inspection is built, because its constructor already writes the lines about
    // missing tables.
    out << "database " << dbPath << "\n";
    Inspection(dbPath, out).Run();
}

}  // namespace QUVO_Base::DataTool
