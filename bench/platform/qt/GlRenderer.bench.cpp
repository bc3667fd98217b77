#include <benchmark/benchmark.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/qt/GlShaderLibrary.h"
#include "platform/qt/OffscreenGlTarget.h"
#include "platform/qt/QtTestApplication.h"

using namespace platform;

namespace {

// One mesh of `triangles` translucent triangles covering a 1920 x 1080 frame, drawn with the overlay material
// (alpha blending and the stencil test), as a large hazard area layer is. Needs an X display (xvfb-run).
void DrawOneLargeMesh(benchmark::State& state, const char* shader) {
    if (!testsupport::QtTestApplication::Ensure()) {
        state.SkipWithError("needs an X display (xvfb-run)");
        return;
    }
    const int triangles = static_cast<int>(state.range(0));
    OffscreenGlTarget target(1920, 1080);
    // A triangulated grid over the frame, as a hazard area tessellates: triangles side by side, no overdraw.
    const int columns = static_cast<int>(std::sqrt(triangles / 2.0 * 16.0 / 9.0));
    const int rows = (triangles / 2 + columns - 1) / columns;
    std::vector<glm::vec3> positions;
    std::vector<std::uint32_t> indices;
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            positions.emplace_back(1920.0f * c / columns, 1080.0f * r / rows, 0.0f);
        }
    }
    for (int r = 0; r < rows && static_cast<int>(indices.size()) < triangles * 3; ++r) {
        for (int c = 0; c < columns && static_cast<int>(indices.size()) < triangles * 3; ++c) {
            const auto a = static_cast<std::uint32_t>(r * (columns + 1) + c);
            const auto b = a + static_cast<std::uint32_t>(columns + 1);
            indices.insert(indices.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    }
    RenderFrame frame;
    RenderFrame::Camera camera;
    camera.projection = glm::ortho(0.0f, 1920.0f, 0.0f, 1080.0f, -1.0f, 1.0f);
    frame.cameras.push_back(camera);
    RenderFrame::Item item;
    item.mesh = {1, 1, positions, {}, {}, indices};
    item.material.shader = shader;
    item.material.color = {1, 0.3f, 0.2f, 0.4f};
    frame.items.push_back(item);
    for (auto _ : state) {
        target.Draw(frame);
        QOpenGLContext::currentContext()->functions()->glFinish();
    }
    state.counters["meshUploads"] = static_cast<double>(target.Stats().meshUploads);
    state.counters["triangles"] = static_cast<double>(indices.size() / 3);
}

void BM_OverlayMesh(benchmark::State& state) { DrawOneLargeMesh(state, GlShaderLibrary::kStencilOverlay); }
void BM_UnlitColorMesh(benchmark::State& state) { DrawOneLargeMesh(state, GlShaderLibrary::kUnlitColor); }

}  // namespace

BENCHMARK(BM_OverlayMesh)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnlitColorMesh)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
