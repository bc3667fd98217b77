#include <benchmark/benchmark.h>
#include <sqlite3.h>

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

void BM_CoverageStored(benchmark::State& state) {
    const HazardDataConnection& conn = Connection();
    for (auto _ : state) {
        auto table = HazardLayerMeta::Read(conn);
        benchmark::DoNotOptimize(table);
    }
}

void BM_CoverageMeasuredFromTheIndex(benchmark::State& state) {
    const HazardDataConnection& conn = Connection();
    for (auto _ : state) {
        auto extents = conn.GetLayerExtents();
        benchmark::DoNotOptimize(extents);
    }
}

void BM_CoveragePlainScanOfPolygonRows(benchmark::State& state) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(SyntheticHazardDb::Ensure(kPolygons).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        throw std::runtime_error("cannot open the benchmark database");
    }
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT layerId, min(min_lon), max(max_lon), min(min_lat), max(max_lat) FROM poly "
                           "GROUP BY layerId",
                           -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_double(statement, 1));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
}

}  // namespace

BENCHMARK(BM_CoverageStored)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoverageMeasuredFromTheIndex)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CoveragePlainScanOfPolygonRows)->Unit(benchmark::kMillisecond)->Iterations(3);
