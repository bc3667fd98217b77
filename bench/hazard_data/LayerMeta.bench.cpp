#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <stdexcept>

#include "hazard_data/HazardDataConnection.h"
#include "hazard_data/HazardLayerMeta.h"
#include "hazard_data/SyntheticHazardDb.h"

using namespace QUVO_Base;
using hazardbench::SyntheticHazardDb;

// What a database costs to open for its layers' coverage, on the million-polygon database the tool writes: reading
// the extents the tool stored, against measuring them from the index as for packages without them, against the
// plain way of measuring them (one pass over the polygon rows' own box columns).
namespace {

constexpr int kPolygons = 1000000;

const HazardDataConnection& Connection() {
    static const HazardDataConnection conn(SyntheticHazardDb::Ensure(kPolygons));
    return conn;
}

double SecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The plain way: one pass over the polygon rows' own box columns, raw SQLite.
void PlainScanOfPolygonRows(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT layerId, min(min_lon), max(max_lon), min(min_lat), max(max_lat) FROM poly "
                           "GROUP BY layerId",
                           -1, &statement, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(db));
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_double(statement, 1));
    }
    sqlite3_finalize(statement);
}

// The three ways in the same iterations, so their ratios are of one run.
void BM_CoverageBesidePlainScan(benchmark::State& state) {
    const HazardDataConnection& conn = Connection();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(SyntheticHazardDb::Ensure(kPolygons).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        throw std::runtime_error("cannot open the benchmark database");
    }
    double stored = 0;
    double index = 0;
    double plain = 0;
    for (auto _ : state) {
        stored += SecondsOf([&] { benchmark::DoNotOptimize(HazardLayerMeta::Read(conn)); });
        index += SecondsOf([&] { benchmark::DoNotOptimize(conn.GetLayerExtents()); });
        plain += SecondsOf([&] { PlainScanOfPolygonRows(db); });
    }
    sqlite3_close(db);
    const double runs = static_cast<double>(state.iterations());
    state.counters["stored_ms"] = stored / runs * 1e3;
    state.counters["index_ms"] = index / runs * 1e3;
    state.counters["plain_scan_ms"] = plain / runs * 1e3;
    state.counters["stored_over_plain"] = stored / plain;
    state.counters["index_over_plain"] = index / plain;
}

}  // namespace

BENCHMARK(BM_CoverageBesidePlainScan)->Unit(benchmark::kMillisecond)->Iterations(3);
