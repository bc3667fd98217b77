/*
 * Makes the benchmark databases on demand and returns their paths. Ensure first gets the
 * as-written database, because both reordered copies are derived from it; Renumber then copies
 * that file and gives its rows new ids by an SQL sort key. Made does the work only when the file
 * is missing, so a later call just returns the path. A file found is not inspected: polygon count,
 * writer version and order are told apart by its name alone.
 */
#include "hazard_data/SyntheticHazardDb.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <stdexcept>

namespace hazardbench {

namespace {

namespace fs = std::filesystem;

// zorder(x, y) for x and y in [0, 1]: the bits of their 16-bit cells interleaved.
void ZOrder(sqlite3_context* context, int, sqlite3_value** args) {
    const auto cell = [](double v) {
        // Scaling by 65535 keeps 1.0 within 16 bits. A zero-width bounds makes the SQL division
        // NULL, which SQLite reads here as 0.0, so cell 0.
        return static_cast<std::uint32_t>(std::clamp(v, 0.0, 1.0) * 65535.0);
    };
    const std::uint32_t x = cell(sqlite3_value_double(args[0]));
    const std::uint32_t y = cell(sqlite3_value_double(args[1]));
    std::uint64_t code = 0;
    for (int bit = 0; bit < 16; ++bit) {
        // x takes the even bits and y the odd ones: cells x = 3, y = 1 give 1 + 4 + 2 = 7.
        code |= static_cast<std::uint64_t>((x >> bit) & 1u) << (2 * bit) |
                static_cast<std::uint64_t>((y >> bit) & 1u) << (2 * bit + 1);
    }
    sqlite3_result_int64(context, static_cast<sqlite3_int64>(code));
}

void Exec(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message != nullptr ? message : "?";
        sqlite3_free(message);
        throw std::runtime_error("bench database: " + text);
    }
}

// A copy of the file whose poly rows (with their index entries and sub rows) are renumbered in `key` order.
void Renumber(const fs::path& source, const fs::path& target, const std::string& key) {
    // copy_file throws if the target exists; Made has removed any leftover partial file before
    // this runs.
    fs::copy_file(source, target);
    sqlite3* db = nullptr;
    sqlite3_open_v2(target.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_create_function(db, "zorder", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, ZOrder, nullptr, nullptr);
    Exec(db, "BEGIN");
    Exec(db, "CREATE TEMP TABLE bounds AS SELECT min(min_lon) AS x0, max(max_lon) - min(min_lon) AS w, "
             "min(min_lat) AS y0, max(max_lat) - min(min_lat) AS h FROM poly");
    // bounds has one row, so the join only adds its columns. The old rowid breaks ties, which
    // keeps the numbering 1, 2, 3... repeatable.
    Exec(db, "CREATE TEMP TABLE renumber AS SELECT poly.rowid AS old, row_number() OVER (ORDER BY " + key +
                 ", poly.rowid) AS new FROM poly, bounds");
    Exec(db, "CREATE INDEX temp.renumber_old ON renumber (old)");
    Exec(db, "CREATE TEMP TABLE old_poly AS SELECT rowid AS old, * FROM poly");
    Exec(db, "CREATE TEMP TABLE old_rtree AS SELECT * FROM poly_rtree");
    Exec(db, "DELETE FROM poly; DELETE FROM poly_rtree");
    Exec(db, "INSERT INTO poly (rowid, layerId, ctgry, vtx, tri_idx, min_lon, max_lon, min_lat, max_lat) "
             "SELECT r.new, p.layerId, p.ctgry, p.vtx, p.tri_idx, p.min_lon, p.max_lon, p.min_lat, p.max_lat "
             "FROM renumber r JOIN old_poly p ON p.old = r.old ORDER BY r.new");
    Exec(db, "INSERT INTO poly_rtree SELECT r.new, t.min_lon, t.max_lon, t.min_lat, t.max_lat "
             "FROM renumber r JOIN old_rtree t ON t.rid = r.old ORDER BY r.new");
    // Going through negative ids keeps new ids apart from old ones still waiting: with 1 and 2
    // swapped, the first row becomes -2, not a second 2.
    Exec(db, "UPDATE poly_sub SET polyId = -(SELECT new FROM renumber WHERE old = polyId)");
    Exec(db, "UPDATE poly_sub SET polyId = -polyId");
    Exec(db, "COMMIT");
    // VACUUM cannot run inside a transaction, so it follows the COMMIT.
    Exec(db, "VACUUM");
    sqlite3_close(db);
}

// Raised whenever the tool writes databases differently, so that a database an older tool wrote is made again.
constexpr int kWriterVersion = 2;

// The final name appears only after make has returned; if make throws, just the partial file is
// left, and the next call deletes it and starts again.
fs::path Made(const fs::path& file, auto make) {
    if (!fs::exists(file)) {
        fs::create_directories(file.parent_path());
        const fs::path partial = file.string() + ".partial";
        fs::remove(partial);
        make(partial);
        fs::rename(partial, file);
    }
    return file;
}

}  // namespace

std::string SyntheticHazardDb::Ensure(int polygons, Order order) {
    const fs::path dir = HAZARDMAP_BENCH_DATA_DIR;
    const std::string stem = "synth-" + std::to_string(polygons) + "-v" + std::to_string(kWriterVersion);
    const fs::path written = Made(dir / (stem + ".db"), [&](const fs::path& partial) {
        Synth::Write(partial.string(), {polygons, 100, 1});
    });
    switch (order) {
        case Order::AsWritten:
            return written.string();
        case Order::ZOrder:
            return Made(dir / (stem + "-zorder.db"), [&](const fs::path& partial) {
                       Renumber(written, partial,
                                "zorder(((min_lon + max_lon) / 2 - x0) / w, ((min_lat + max_lat) / 2 - y0) / h)");
                   })
                .string();
        case Order::Shuffled:
            return Made(dir / (stem + "-shuffled.db"), [&](const fs::path& partial) {
                       // The key is the same on every run: rowids 1, 2, 3 give 2654435761,
                       // 1013904231, 3668339992, so row 2 sorts before row 1.
                       Renumber(written, partial, "(poly.rowid * 2654435761) % 4294967291");
                   })
                .string();
    }
    return written.string();
}

}  // namespace hazardbench
