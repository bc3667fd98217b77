#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "hazard_data/HazardAreaModel.h"
#include "hazard_data/HazardLayerModelBuilder.h"
#include "hazard_data/HazardPolygonBlobDecoder.h"
#include "hazard_data/SqliteMapper.h"
#include "hazard_data/SyntheticHazardDb.h"
#include "platform/core/EngineLog.h"

using namespace QUVO_Base;
using hazardbench::SyntheticHazardDb;

namespace {

constexpr int kPolygons = 1000000;
constexpr double kSide = 1.0;  // a million polygons per square degree
constexpr float kBox = HazardLayerModelBuilder::kAreaBoxMaxSide;

platform::Rect VisibleArea(float shiftLon = 0.0f) {
    return platform::Rect(static_cast<float>(SyntheticHazardDb::kCentreLon) - kBox / 2 + shiftLon,
                          static_cast<float>(SyntheticHazardDb::kCentreLat) - kBox / 2, kBox, kBox);
}

const std::string& DatabasePath() {
    static const std::string path = SyntheticHazardDb::Ensure(kPolygons, kSide);
    return path;
}

std::shared_ptr<HazardDataConnection> Connection() {
    static const auto conn = std::make_shared<HazardDataConnection>(DatabasePath());
    return conn;
}

HazardLayerModelBuilder::Request AreaRequest(platform::Rect area) {
    platform::EngineLog::SetConsoleEnabled(false);  // the build's timing lines would dominate the output
    return {HazardLayerId(SyntheticHazardDb::kLayerId), area, 16.0f, HazardLayerType::Area, {}};
}

void SetCounters(benchmark::State& state, const HazardAreaModel& model) {
    state.counters["polygons"] = static_cast<double>(model.polys.size());
}

// The repository's build of an area layer for the largest query box.
void BM_GetHazardLayerModel(benchmark::State& state) {
    const HazardLayerModelBuilder builder(Connection(), "/bench");
    const auto request = AreaRequest(VisibleArea());
    std::shared_ptr<HazardLayerModel> model;
    for (auto _ : state) {
        model = builder.Build(request);
        benchmark::DoNotOptimize(model.get());
    }
    SetCounters(state, dynamic_cast<const HazardAreaModel&>(*model));
}

// The panned box of the next case, built without a previous model.
void BM_GetHazardLayerModelPanFresh(benchmark::State& state) {
    const HazardLayerModelBuilder builder(Connection(), "/bench");
    const auto request = AreaRequest(VisibleArea(kBox / 10));
    std::shared_ptr<HazardLayerModel> model;
    for (auto _ : state) {
        model = builder.Build(request);
        benchmark::DoNotOptimize(model.get());
    }
    SetCounters(state, dynamic_cast<const HazardAreaModel&>(*model));
}

// The same rows read with one plain R*Tree intersection predicate and decoded the same way.
void BM_ReferenceIntersectionQuery(benchmark::State& state) {
    const auto box = HazardLayerModelBuilder::AreaQueryBox(VisibleArea(), 16.0f, 0);
    sqlite3* db = nullptr;
    sqlite3_open_v2(DatabasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    const std::vector<SqliteColumn<HazardDataConnection::Poly>> columns{
        {"rowid", &HazardDataConnection::Poly::rowid},
        {"ctgry", &HazardDataConnection::Poly::ctgry},
        {"vtx", &HazardDataConnection::Poly::vtx},
        {"tri_idx", &HazardDataConnection::Poly::tri_idx}};
    const std::vector<SqliteValue> values{SyntheticHazardDb::kLayerId, static_cast<double>(box.xMax()),
                                          static_cast<double>(box.xMin()), static_cast<double>(box.yMax()),
                                          static_cast<double>(box.yMin())};
    std::size_t count = 0;
    for (auto _ : state) {
        const auto rows = SqliteMapper(db).Query(
            "SELECT poly.rowid as rowid, * FROM poly WHERE layerId = ? AND poly.rowid IN (SELECT rid FROM poly_rtree "
            "WHERE min_lon <= ? AND max_lon >= ? AND min_lat <= ? AND max_lat >= ?)",
            values, columns);
        std::vector<std::shared_ptr<HazardPolygonModel>> polys;
        polys.reserve(rows.size());
        for (const auto& row : rows) {
            auto vertices = HazardPolygonBlobDecoder::DecodeVertices(row.vtx);
            auto indices = HazardPolygonBlobDecoder::DecodeIndices(row.tri_idx, vertices.size());
            polys.push_back(std::make_shared<HazardPolygonModel>(HazardLayerItemId(row.rowid), std::move(vertices),
                                                                 std::move(indices), HazardCategoryId(row.ctgry)));
        }
        count = polys.size();
        benchmark::DoNotOptimize(polys.data());
    }
    state.counters["polygons"] = static_cast<double>(count);
    sqlite3_close(db);
}

// A pan by a tenth of the box: about 90 % of the polygons come from the previous model.
void BM_GetHazardLayerModelPanReuse(benchmark::State& state) {
    const HazardLayerModelBuilder builder(Connection(), "/bench");
    const auto previous = std::dynamic_pointer_cast<HazardAreaModel>(builder.Build(AreaRequest(VisibleArea())));
    auto request = AreaRequest(VisibleArea(kBox / 10));
    request.reusablePolys = previous->polys;
    std::shared_ptr<HazardLayerModel> model;
    for (auto _ : state) {
        model = builder.Build(request);
        benchmark::DoNotOptimize(model.get());
    }
    const auto& area = dynamic_cast<const HazardAreaModel&>(*model);
    const std::unordered_set<const HazardPolygonModel*> before = [&] {
        std::unordered_set<const HazardPolygonModel*> set;
        for (const auto& poly : previous->polys) {
            set.insert(poly.get());
        }
        return set;
    }();
    const auto reused = std::count_if(area.polys.begin(), area.polys.end(),
                                      [&](const auto& poly) { return before.contains(poly.get()); });
    SetCounters(state, area);
    state.counters["reused"] = static_cast<double>(reused);
}

// The main thread's look-up of the polygon under the map's centre after each build.
void BM_AreaPolygonInPoint(benchmark::State& state) {
    const HazardLayerModelBuilder builder(Connection(), "/bench");
    const auto area = std::dynamic_pointer_cast<HazardAreaModel>(builder.Build(AreaRequest(VisibleArea())));
    const platform::Vector2 centre = VisibleArea().center();
    std::shared_ptr<HazardPolygonModel> hit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(area->PolygonInPoint(centre, hit));
    }
    SetCounters(state, *area);
}

}  // namespace

BENCHMARK(BM_AreaPolygonInPoint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetHazardLayerModel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceIntersectionQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetHazardLayerModelPanFresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetHazardLayerModelPanReuse)->Unit(benchmark::kMillisecond);
