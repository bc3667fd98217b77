#include "layer_presentation/HazardAreaContainer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "hazard_data/HazardAreaModel.h"
#include "hazard_data/HazardDataConnection.h"
#include "hazard_data/HazardLayerModelBuilder.h"
#include "hazard_data/SyntheticHazardDb.h"
#include "layer_presentation/support/TestConverter.h"
#include "platform/core/EngineLog.h"
#include "platform/engine/Engine.h"

using namespace QUVO_Base;
using hazardbench::SyntheticHazardDb;

namespace {

constexpr float kBox = HazardLayerModelBuilder::kAreaBoxMaxSide;

// The largest area layer the repository hands out: the biggest query box over a million polygons per square degree.
std::shared_ptr<HazardAreaModel> LargeLayer() {
    static const auto model = [] {
        platform::EngineLog::SetConsoleEnabled(false);
        const auto conn = std::make_shared<HazardDataConnection>(SyntheticHazardDb::Ensure(1000000));
        const HazardLayerModelBuilder builder(conn, "/bench");
        const platform::Rect area(static_cast<float>(SyntheticHazardDb::kCentreLon) - kBox / 2,
                                  static_cast<float>(SyntheticHazardDb::kCentreLat) - kBox / 2, kBox, kBox);
        return std::dynamic_pointer_cast<HazardAreaModel>(
            builder.Build({HazardLayerId(SyntheticHazardDb::kLayerId), area, 16.0f, HazardLayerType::Area, {}}));
    }();
    return model;
}

class MeasuredAreaContainer : public HazardAreaContainer {
  public:
    bool Building() const { return createMeshDisp.IsRunning(); }
};

// One complete frame-sliced build of the large layer on a 30 fps frame clock. Each slice (the delivery itself, then
// each frame that resumes the build) is timed; the longest is what a frame of the app spends on the build.
void BM_AreaMeshBuildSlices(benchmark::State& state) {
    const auto layer = LargeLayer();
    platform::Engine engine;
    platform::SceneObject& object = engine.scene().CreateObject("areas");
    auto& container = object.AddComponent<MeasuredAreaContainer>();
    container.AddLayer(layer);
    lptest::TestConverter converter;
    converter.originLon = SyntheticHazardDb::kCentreLon;
    converter.originLat = SyntheticHazardDb::kCentreLat;
    converter.scale = 10000.0f;

    double longest = 0.0;
    double slices = 0.0;
    double vertices = 0.0;
    for (const auto& poly : layer->polys) vertices += static_cast<double>(poly->vertices.size());
    auto timed = [&](auto&& slice) {
        const auto start = std::chrono::steady_clock::now();
        slice();
        const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
        longest = std::max(longest, spent.count());
        ++slices;
    };
    for (auto _ : state) {
        timed([&] { container.UpdateCoordinates(converter, std::nullopt); });
        while (container.Building()) {
            timed([&] { engine.RunFrame(1.0 / 30.0); });
        }
    }
    state.counters["polygons"] = static_cast<double>(layer->polys.size());
    state.counters["vertices"] = vertices;
    state.counters["slices_per_build"] = slices / static_cast<double>(state.iterations());
    state.counters["longest_slice_ms"] = longest;
}
BENCHMARK(BM_AreaMeshBuildSlices)->Unit(benchmark::kMillisecond);

}  // namespace
