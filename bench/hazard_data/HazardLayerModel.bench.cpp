#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <unordered_set>

#include "hazard_data/HazardAreaModel.h"
#include "hazard_data/HazardLayerModelBuilder.h"
#include "hazard_data/HazardPolygonBlobDecoder.h"
#include "hazard_data/SyntheticHazardDb.h"
#include "platform/core/EngineLog.h"

using namespace QUVO_Base;
using hazardbench::SyntheticHazardDb;
using Order = SyntheticHazardDb::Order;

namespace {

constexpr int kPolygons = 1000000;
constexpr float kBox = HazardLayerModelBuilder::kAreaBoxMaxSide;

platform::Rect VisibleArea(float shiftLon = 0.0f) {
    return platform::Rect(static_cast<float>(SyntheticHazardDb::kCentreLon) - kBox / 2 + shiftLon,
                          static_cast<float>(SyntheticHazardDb::kCentreLat) - kBox / 2, kBox, kBox);
}

// As a build has it: a connection of its own, kept from one build to the next.
std::shared_ptr<HazardDataConnection> Connection(Order order) {
    return std::make_shared<HazardDataConnection>(SyntheticHazardDb::Ensure(kPolygons, order),
                                                  HazardDataConnection::Threading::Exclusive);
}

HazardLayerModelBuilder::Request AreaRequest(platform::Rect area) {
    platform::EngineLog::SetConsoleEnabled(false);  // the build's timing lines would dominate the output
    return {HazardLayerId(SyntheticHazardDb::kLayerId), area, 16.0f, HazardLayerType::Area, {}};
}

// Each iteration makes a new model; the one before is let go untimed, as the app lets it go on another thread.
void BuildEachIteration(benchmark::State& state, Order order, const HazardLayerModelBuilder::Request& request) {
    const HazardLayerModelBuilder builder(Connection(order), "/bench");
    std::size_t polygons = 0;
    for (auto _ : state) {
        auto model = builder.Build(request);
        benchmark::DoNotOptimize(model.get());
        state.PauseTiming();
        polygons = dynamic_cast<const HazardAreaModel&>(*model).polys.size();
        model.reset();
        state.ResumeTiming();
    }
    state.counters["polygons"] = static_cast<double>(polygons);
}

// The repository's build of an area layer for the largest query box, on the database as the tool writes it.
void BM_Build(benchmark::State& state) { BuildEachIteration(state, Order::AsWritten, AreaRequest(VisibleArea())); }

// The same build on a copy whose rows are renumbered along the Z-order curve: the spatially ordered reference.
void BM_BuildZOrderedCopy(benchmark::State& state) {
    BuildEachIteration(state, Order::ZOrder, AreaRequest(VisibleArea()));
}

// The same build on a copy whose rows are renumbered at random, as the tool wrote a source in no spatial order.
void BM_BuildShuffledCopy(benchmark::State& state) {
    BuildEachIteration(state, Order::Shuffled, AreaRequest(VisibleArea()));
}

// The plain decode: the blobs straight into float and index arrays with the same checks as the build (length rules,
// finite coordinates, indices within the vertices).
struct PlainArrays {
    std::vector<float> lonLat;
    std::vector<std::int32_t> indices;
    std::vector<std::int32_t> ids;

    void Add(int rowid, const unsigned char* vtx, int vtxBytes, const unsigned char* tri, int triBytes) {
        if (vtxBytes % 16 != 0 || triBytes % 12 != 0) {
            throw std::runtime_error("bad blob");
        }
        const std::size_t firstVertex = lonLat.size() / 2;
        const std::size_t vertices = static_cast<std::size_t>(vtxBytes) / 16;
        for (std::size_t i = 0; i < 2 * vertices; ++i) {
            double value;
            std::memcpy(&value, vtx + 8 * i, 8);
            const auto narrowed = static_cast<float>(value);
            if (!std::isfinite(narrowed)) {
                throw std::runtime_error("bad vertex");
            }
            lonLat.push_back(narrowed);
        }
        for (int i = 0; i < triBytes / 4; ++i) {
            std::int32_t index;
            std::memcpy(&index, tri + 4 * i, 4);
            if (index < 0 || static_cast<std::size_t>(index) >= vertices) {
                throw std::runtime_error("bad index");
            }
            indices.push_back(static_cast<std::int32_t>(firstVertex) + index);
        }
        ids.push_back(rowid);
    }

    void Add(const HazardDataConnection::PolyView& row) {
        Add(row.rowid, row.vtx.data(), static_cast<int>(row.vtx.size()), row.tri_idx.data(),
            static_cast<int>(row.tri_idx.size()));
    }
};

// Each iteration fills new arrays, as each build makes a new model; the ones before go untimed.
template <class Fill>
void FillEachIteration(benchmark::State& state, Fill fill) {
    std::size_t count = 0;
    for (auto _ : state) {
        auto arrays = std::make_unique<PlainArrays>();
        fill(*arrays);
        count = arrays->ids.size();
        benchmark::DoNotOptimize(arrays->lonLat.data());
        benchmark::DoNotOptimize(arrays->indices.data());
        state.PauseTiming();
        arrays.reset();
        state.ResumeTiming();
    }
    state.counters["polygons"] = static_cast<double>(count);
}

// The plain way: raw SQLite, one R*Tree intersection predicate joined to poly, the plain decode. Nothing of ours
// takes part.
void BM_PlainReadAndDecode(benchmark::State& state) {
    const auto box = HazardLayerModelBuilder::AreaQueryBox(VisibleArea(), 16.0f, 0);
    sqlite3* db = nullptr;
    sqlite3_open_v2(SyntheticHazardDb::Ensure(kPolygons).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT poly.rowid, poly.ctgry, poly.vtx, poly.tri_idx FROM poly_rtree JOIN poly ON "
                       "poly.rowid = poly_rtree.rid WHERE poly.layerId = ? AND poly_rtree.min_lon <= ? AND "
                       "poly_rtree.max_lon >= ? AND poly_rtree.min_lat <= ? AND poly_rtree.max_lat >= ?",
                       -1, &stmt, nullptr);
    FillEachIteration(state, [&](PlainArrays& arrays) {
        sqlite3_reset(stmt);
        sqlite3_bind_int(stmt, 1, SyntheticHazardDb::kLayerId);
        sqlite3_bind_double(stmt, 2, box.xMax());
        sqlite3_bind_double(stmt, 3, box.xMin());
        sqlite3_bind_double(stmt, 4, box.yMax());
        sqlite3_bind_double(stmt, 5, box.yMin());
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            arrays.Add(sqlite3_column_int(stmt, 0), static_cast<const unsigned char*>(sqlite3_column_blob(stmt, 2)),
                       sqlite3_column_bytes(stmt, 2), static_cast<const unsigned char*>(sqlite3_column_blob(stmt, 3)),
                       sqlite3_column_bytes(stmt, 3));
        }
    });
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// The floor the query text sets under the build: its rows as the build reads them, with the plain decode and no
// model.
void BM_BoxQueryPlainDecode(benchmark::State& state) {
    const auto conn = Connection(Order::AsWritten);
    const auto box = HazardLayerModelBuilder::AreaQueryBox(VisibleArea(), 16.0f, 0);
    FillEachIteration(state, [&](PlainArrays& arrays) {
        conn->VisitPolygons(
            SyntheticHazardDb::kLayerId, SyntheticHazardDb::kLayerId, box.xMin(), box.xMax(), box.yMin(), box.yMax(),
            [](int) { return true; }, [&](const HazardDataConnection::PolyView& row) { arrays.Add(row); });
    });
}

// The floor under the pan: the panned box's rows as the build reads them, the plain decode of only the rows the box
// before did not hold.
void BM_PanQueryPlainDecode(benchmark::State& state) {
    const auto conn = Connection(Order::AsWritten);
    const auto before = HazardLayerModelBuilder::AreaQueryBox(VisibleArea(), 16.0f, 0);
    std::vector<int> held;
    conn->VisitPolygons(
        SyntheticHazardDb::kLayerId, SyntheticHazardDb::kLayerId, before.xMin(), before.xMax(), before.yMin(),
        before.yMax(), [](int) { return false; },
        [&](const HazardDataConnection::PolyView& row) { held.push_back(row.rowid); });
    std::sort(held.begin(), held.end());
    const auto isNew = [&](int rowid) { return !std::binary_search(held.begin(), held.end(), rowid); };
    const auto box = HazardLayerModelBuilder::AreaQueryBox(VisibleArea(kBox / 10), 16.0f, 0);
    FillEachIteration(state, [&](PlainArrays& arrays) {
        conn->VisitPolygons(SyntheticHazardDb::kLayerId, SyntheticHazardDb::kLayerId, box.xMin(), box.xMax(),
                            box.yMin(), box.yMax(), isNew, [&](const HazardDataConnection::PolyView& row) {
                                if (!row.vtx.empty()) {
                                    arrays.Add(row);
                                }
                            });
    });
}

// The floor under the build: the box query as the layer path must word it, stepped to its end with nothing read.
void BM_BoxQueryOnly(benchmark::State& state) {
    const auto conn = Connection(Order::AsWritten);
    const auto box = HazardLayerModelBuilder::AreaQueryBox(VisibleArea(), 16.0f, 0);
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        conn->VisitPolygons(
            SyntheticHazardDb::kLayerId, SyntheticHazardDb::kLayerId, box.xMin(), box.xMax(), box.yMin(), box.yMax(),
            [](int) { return false; }, [&](const HazardDataConnection::PolyView&) { ++rows; });
        benchmark::DoNotOptimize(rows);
    }
    state.counters["polygons"] = static_cast<double>(rows);
}

// The box panned by a tenth of its side, built without a previous model.
void BM_BuildPanFresh(benchmark::State& state) {
    BuildEachIteration(state, Order::AsWritten, AreaRequest(VisibleArea(kBox / 10)));
}

// The same pan with the previous model's polygons to reuse: about 90 % of them stay in view.
void BM_BuildPanReuse(benchmark::State& state) {
    const HazardLayerModelBuilder builder(Connection(Order::AsWritten), "/bench");
    const auto previous = std::dynamic_pointer_cast<HazardAreaModel>(builder.Build(AreaRequest(VisibleArea())));
    auto request = AreaRequest(VisibleArea(kBox / 10));
    request.reusablePolys = previous->polys;
    std::shared_ptr<HazardLayerModel> model;
    for (auto _ : state) {
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
        model = builder.Build(request);
        benchmark::DoNotOptimize(model.get());
    }
    const auto& area = dynamic_cast<const HazardAreaModel&>(*model);
    std::unordered_set<const HazardPolygonModel*> before;
    for (const auto& poly : previous->polys) {
        before.insert(poly.get());
    }
    const auto reused = std::count_if(area.polys.begin(), area.polys.end(),
                                      [&](const auto& poly) { return before.contains(poly.get()); });
    state.counters["polygons"] = static_cast<double>(area.polys.size());
    state.counters["reused"] = static_cast<double>(reused);
}

// About 100,000 polygons around the centre, decoded as the build does, in one model (whose index is built with it).
const HazardAreaModel& LargeArea() {
    static const auto model = [] {
        HazardDataConnection conn(SyntheticHazardDb::Ensure(kPolygons));
        std::vector<std::shared_ptr<HazardPolygonModel>> polys;
        const float lon = static_cast<float>(SyntheticHazardDb::kCentreLon);
        const float lat = static_cast<float>(SyntheticHazardDb::kCentreLat);
        for (const auto& row : conn.GetPolygons(SyntheticHazardDb::kLayerId, lon - 0.19f, lon + 0.19f, lat - 0.15f,
                                                lat + 0.15f)) {
            auto vertices = HazardPolygonBlobDecoder::DecodeVertices(row.vtx);
            auto indices = HazardPolygonBlobDecoder::DecodeIndices(row.tri_idx, vertices.size());
            polys.push_back(std::make_shared<HazardPolygonModel>(HazardLayerItemId(row.rowid), std::move(vertices),
                                                                 std::move(indices), HazardCategoryId(row.ctgry)));
        }
        return std::make_unique<HazardAreaModel>(HazardLayerId(SyntheticHazardDb::kLayerId), HazardLayerType::Area,
                                                 std::move(polys), std::vector<std::string>{}, "", nullptr);
    }();
    return *model;
}

// Points around the centre, a few hundred metres apart: some hit a polygon, some fall between.
std::vector<platform::Vector2> LookupPoints() {
    std::vector<platform::Vector2> points;
    for (int i = 0; i < 16; ++i) {
        points.emplace_back(static_cast<float>(SyntheticHazardDb::kCentreLon) + 0.003f * (i % 4),
                            static_cast<float>(SyntheticHazardDb::kCentreLat) + 0.003f * (i / 4));
    }
    return points;
}

// The main thread's look-up of the polygon under the map's centre, through the model.
void BM_CentreLookup(benchmark::State& state) {
    const auto& area = LargeArea();
    const auto points = LookupPoints();
    std::shared_ptr<HazardPolygonModel> hit;
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        hits += area.PolygonInPoint(points[i++ % points.size()], hit);
        benchmark::DoNotOptimize(hit.get());
    }
    state.counters["polygons"] = static_cast<double>(area.polys.size());
    state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(i);
    // Rounding lets a thin triangle hold points along its lines outside its polygon's box; the index bounds them.
    state.counters["with thin triangles"] = static_cast<double>(std::count_if(
        area.polys.begin(), area.polys.end(), [&](const auto& poly) { return !poly->ThinTriangles().empty(); }));
}

// The plain way: every polygon tested in order until one holds the point.
void BM_CentreLookupLinearScan(benchmark::State& state) {
    const auto& area = LargeArea();
    const auto points = LookupPoints();
    std::size_t i = 0;
    for (auto _ : state) {
        const auto point = points[i++ % points.size()];
        const auto hit = std::find_if(area.polys.begin(), area.polys.end(),
                                      [&](const auto& poly) { return poly->PolygonInPoint(point); });
        benchmark::DoNotOptimize(hit);
    }
    state.counters["polygons"] = static_cast<double>(area.polys.size());
}

}  // namespace

BENCHMARK(BM_CentreLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CentreLookupLinearScan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadAndDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxQueryOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxQueryPlainDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanQueryPlainDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildZOrderedCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildShuffledCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildPanFresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildPanReuse)->Unit(benchmark::kMillisecond);
