#include <benchmark/benchmark.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <cmath>
#include <limits>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/qt/GlShaderLibrary.h"
#include "platform/qt/OffscreenGlTarget.h"
#include "platform/qt/QtTestApplication.h"
#include "platform/qt/QtTextRasterizer.h"
#include "platform/qt/SceneFrameBuilder.h"

using namespace platform;

namespace {

// A triangulated grid over a 1920 x 1080 frame, as a hazard area tessellates: triangles side by side, no overdraw.
struct Grid {
    std::vector<Vector3> positions;
    std::vector<std::int32_t> indices;
};

Grid MakeGrid(int triangles) {
    Grid grid;
    const int columns = static_cast<int>(std::sqrt(triangles / 2.0 * 16.0 / 9.0));
    const int rows = (triangles / 2 + columns - 1) / columns;
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            grid.positions.emplace_back(1920.0f * c / columns, 1080.0f * r / rows, 0.0f);
        }
    }
    for (int r = 0; r < rows && static_cast<int>(grid.indices.size()) < triangles * 3; ++r) {
        for (int c = 0; c < columns && static_cast<int>(grid.indices.size()) < triangles * 3; ++c) {
            const auto a = static_cast<std::int32_t>(r * (columns + 1) + c);
            const auto b = a + static_cast<std::int32_t>(columns + 1);
            grid.indices.insert(grid.indices.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    }
    return grid;
}

// One mesh of `triangles` translucent triangles covering a 1920 x 1080 frame, drawn with the overlay material
// (alpha blending and the stencil test), as a large hazard area layer is. An overlay mesh that stays as it is draws
// through its off-screen copy unless the renderer's options keep it from that. Needs an X display (xvfb-run).
void DrawOneLargeMesh(benchmark::State& state, const char* shader, GlRenderer::Options options = {}) {
    if (!testsupport::QtTestApplication::Ensure()) {
        state.SkipWithError("needs an X display (xvfb-run)");
        return;
    }
    OffscreenGlTarget target(1920, 1080, options);
    const Grid grid = MakeGrid(static_cast<int>(state.range(0)));
    RenderFrame frame;
    RenderFrame::Camera camera;
    camera.projection = glm::ortho(0.0f, 1920.0f, 0.0f, 1080.0f, -1.0f, 1.0f);
    frame.cameras.push_back(camera);
    RenderFrame::Item item;
    item.mesh = {1, 1, grid.positions, {}, {}, grid.indices};
    item.material.shader = shader;
    item.material.color = {1, 0.3f, 0.2f, 0.4f};
    frame.items.push_back(item);
    for (auto _ : state) {
        target.Draw(frame);
        QOpenGLContext::currentContext()->functions()->glFinish();
    }
    state.counters["meshUploads"] = static_cast<double>(target.Stats().meshUploads);
    state.counters["triangles"] = static_cast<double>(grid.indices.size() / 3);
}

// The same mesh as a MeshRenderer of the engine's scene: a whole frame of the engine, its render phase collecting
// the scene and drawing it.
void BM_SceneOverlayMesh(benchmark::State& state) {
    if (!testsupport::QtTestApplication::Ensure()) {
        state.SkipWithError("needs an X display (xvfb-run)");
        return;
    }
    OffscreenGlTarget target(1920, 1080);
    QtTextRasterizer rasterizer;
    SceneFrameBuilder builder(rasterizer);
    Engine engine;
    engine.screen().SetSize(1920, 1080);
    engine.SetRenderCallback([&] { target.Draw(builder.Build(engine.scene())); });
    Camera& camera = engine.scene().CreateObject("Camera").AddComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 540;
    camera.transform().SetPosition({960, 540, -10});
    Grid grid = MakeGrid(static_cast<int>(state.range(0)));
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::move(grid.positions));
    mesh->SetTriangles(std::move(grid.indices));
    SceneObject& area = engine.scene().CreateObject("Area");
    area.AddComponent<MeshFilter>().mesh = mesh;
    MeshRenderer& renderer = area.AddComponent<MeshRenderer>();
    renderer.material = Material::Create(GlShaderLibrary::kStencilOverlay);
    renderer.material->color = Color(1, 0.3f, 0.2f, 0.4f);
    for (auto _ : state) {
        engine.RunFrame(1.0 / 30.0);
        QOpenGLContext::currentContext()->functions()->glFinish();
    }
    state.counters["meshUploads"] = static_cast<double>(target.Stats().meshUploads);
    state.counters["triangles"] = static_cast<double>(mesh->triangles().size() / 3);
}

void BM_OverlayMesh(benchmark::State& state) { DrawOneLargeMesh(state, GlShaderLibrary::kStencilOverlay); }
void BM_OverlayMeshDrawnEveryFrame(benchmark::State& state) {
    GlRenderer::Options options;
    options.cachedRunMinIndices = std::numeric_limits<std::size_t>::max();
    DrawOneLargeMesh(state, GlShaderLibrary::kStencilOverlay, options);
}
void BM_UnlitColorMesh(benchmark::State& state) { DrawOneLargeMesh(state, GlShaderLibrary::kUnlitColor); }

}  // namespace

BENCHMARK(BM_OverlayMesh)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OverlayMeshDrawnEveryFrame)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SceneOverlayMesh)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnlitColorMesh)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
