#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "hazard_data/HazardAreaModel.h"
#include "hazard_data/HazardPolygonBlobDecoder.h"
#include "hazard_data/HazardTestDb.h"
#include "layer_presentation/HazardAreaContainer.h"
#include "layer_presentation/support/TestConverter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Mesh.h"

using namespace QUVO_Base;

namespace {

using Millis = std::chrono::duration<double, std::milli>;

constexpr int kVertices = 8'000'000;
constexpr double kLon = 139.84734, kLat = 35.74321;

// One polygon of eight million vertices (a ring of 0.05 degrees, fanned from its first vertex), decoded from its
// blobs as the repository decodes a row.
std::shared_ptr<HazardAreaModel> HugePolygonLayer() {
    static const auto model = [] {
        std::vector<hazardtest::HazardTestDb::LonLat> ring;
        ring.reserve(kVertices);
        for (int i = 0; i < kVertices; ++i) {
            const double angle = 2.0 * std::numbers::pi * i / kVertices;
            ring.emplace_back(kLon + 0.05 * std::cos(angle), kLat + 0.05 * std::sin(angle));
        }
        std::vector<std::int32_t> fan;
        fan.reserve(3 * (kVertices - 2));
        for (int i = 1; i + 1 < kVertices; ++i) {
            fan.insert(fan.end(), {0, i, i + 1});
        }
        auto vertices = HazardPolygonBlobDecoder::DecodeVertices(hazardtest::HazardTestDb::VtxBlob(ring));
        auto indices = HazardPolygonBlobDecoder::DecodeIndices(hazardtest::HazardTestDb::TriBlob(fan), vertices.size());
        auto poly = std::make_shared<HazardPolygonModel>(HazardLayerItemId(1), std::move(vertices), std::move(indices),
                                                         HazardCategoryId(0));
        return std::make_shared<HazardAreaModel>(HazardLayerId(1), HazardLayerType::Area,
                                                 std::vector<std::shared_ptr<HazardPolygonModel>>{std::move(poly)},
                                                 std::vector<std::string>{"ff0000"}, "", nullptr);
    }();
    return model;
}

lptest::TestConverter Converter() {
    lptest::TestConverter converter;
    converter.originLon = kLon;
    converter.originLat = kLat;
    converter.scale = 10000.0f;
    return converter;
}

class MeasuredAreaContainer : public HazardAreaContainer {
  public:
    bool Building() const { return createMeshDisp.IsRunning(); }
};

struct PlainTimes {
    double conversionMs = 0;
    double meshMs = 0;  // making one mesh of the result, as a build in one go would
};

// The plain way: every vertex converted onto the view and every index copied, in one loop, then one mesh of them.
PlainTimes PlainConversion(const HazardPolygonModel& poly, const lptest::TestConverter& converter) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<platform::Vector3> vertices(poly.vertices.size());
    for (std::size_t i = 0; i < poly.vertices.size(); ++i) {
        platform::Vector2 pos;
        converter.Convert(poly.vertices[i].x, poly.vertices[i].y, pos);
        vertices[i] = platform::Vector3(pos.x, 0.0f, pos.y);
    }
    std::vector<std::int32_t> indices(poly.indeces.begin(), poly.indeces.end());
    const auto converted = std::chrono::steady_clock::now();
    platform::Mesh mesh;
    mesh.SetVertices(std::move(vertices));
    mesh.SetTriangles(std::move(indices));
    mesh.RecalculateBounds();
    mesh.RecalculateNormals();
    benchmark::DoNotOptimize(mesh.vertices().data());
    const auto meshed = std::chrono::steady_clock::now();
    return {Millis(converted - start).count(), Millis(meshed - converted).count()};
}

// The container's frame-sliced build of the one huge polygon on a 30 fps frame clock, beside the plain loop over the
// same vertices (and the one mesh it would make). Each slice (the delivery, then each frame that resumes the build) is
// timed: the longest is what a frame of the app spends on the polygon.
void BM_HugePolygonSlicedBuild(benchmark::State& state) {
    const auto layer = HugePolygonLayer();
    const auto converter = Converter();
    platform::Engine engine;
    auto& container = engine.scene().CreateObject("areas").AddComponent<MeasuredAreaContainer>();
    container.AddLayer(layer);

    double longest = 0.0, sliced = 0.0, plain = 0.0, oneMesh = 0.0, slices = 0.0;
    auto timed = [&](auto&& slice) {
        const auto start = std::chrono::steady_clock::now();
        slice();
        const double spent = Millis(std::chrono::steady_clock::now() - start).count();
        longest = std::max(longest, spent);
        sliced += spent;
        ++slices;
    };
    for (auto _ : state) {
        timed([&] { container.UpdateCoordinates(converter, std::nullopt); });
        while (container.Building()) {
            timed([&] { engine.RunFrame(1.0 / 30.0); });
        }
        const PlainTimes times = PlainConversion(*layer->polys[0], converter);
        plain += times.conversionMs;
        oneMesh += times.meshMs;
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["vertices"] = kVertices;
    state.counters["slices_per_build"] = slices / runs;
    state.counters["longest_slice_ms"] = longest;
    state.counters["sliced_ms"] = sliced / runs;
    state.counters["plain_ms"] = plain / runs;
    state.counters["plain_one_mesh_ms"] = oneMesh / runs;
    state.counters["sliced_over_plain"] = sliced / (plain + oneMesh);
}
BENCHMARK(BM_HugePolygonSlicedBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
