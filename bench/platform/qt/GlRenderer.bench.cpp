#include <benchmark/benchmark.h>

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/qt/BareGlProgram.h"
#include "platform/qt/GlShaderLibrary.h"
#include "platform/qt/OffscreenGlTarget.h"
#include "platform/qt/QtTestApplication.h"
#include "platform/qt/QtTextRasterizer.h"
#include "platform/qt/SceneFrameBuilder.h"

using namespace platform;

namespace {

// The app's window size.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A triangulated grid over the frame, as a hazard area tessellates: triangles side by side, no overdraw.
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
            grid.positions.emplace_back(float(kWidth) * c / columns, float(kHeight) * r / rows, 0.0f);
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

// One mesh of `triangles` translucent triangles covering the frame, drawn with the overlay material
// (alpha blending and the stencil test), as a large hazard area layer is. An overlay mesh that stays as it is draws
// through its off-screen copy unless the renderer's options keep it from that. Needs an X display (xvfb-run).
void DrawOneLargeMesh(benchmark::State& state, const char* shader, GlRenderer::Options options = {}) {
    if (!testsupport::QtTestApplication::Ensure()) {
        state.SkipWithError("needs an X display (xvfb-run)");
        return;
    }
    OffscreenGlTarget target(kWidth, kHeight, options);
    const Grid grid = MakeGrid(static_cast<int>(state.range(0)));
    RenderFrame frame;
    RenderFrame::Camera camera;
    camera.projection = glm::ortho(0.0f, float(kWidth), 0.0f, float(kHeight), -1.0f, 1.0f);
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
    OffscreenGlTarget target(kWidth, kHeight);
    QtTextRasterizer rasterizer;
    SceneFrameBuilder builder(rasterizer);
    Engine engine;
    engine.screen().SetSize(kWidth, kHeight);
    engine.SetRenderCallback([&] { target.Draw(builder.Build(engine.scene())); });
    Camera& camera = engine.scene().CreateObject("Camera").AddComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = kHeight / 2.0f;
    camera.transform().SetPosition({kWidth / 2.0f, kHeight / 2.0f, -10});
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

GLuint CompileProgram(QOpenGLExtraFunctions& gl) {
    return benchsupport::BareGlProgram(gl,
                                       "layout(location = 0) in vec3 aPosition;\nuniform mat4 uMvp;\n"
                                       "void main() { gl_Position = uMvp * vec4(aPosition, 1.0); }\n",
                                       "uniform vec4 uColor;\nout vec4 fragColor;\n"
                                       "void main() { fragColor = uColor; }\n");
}

// The plain way: the same triangles uploaded once as bare positions and drawn every iteration with one
// glDrawElements, blending and the stencil test as the overlay draws, into a framebuffer of the same size.
void BM_BareGlDraw(benchmark::State& state) {
    if (!testsupport::QtTestApplication::Ensure()) {
        state.SkipWithError("needs an X display (xvfb-run)");
        return;
    }
    OffscreenGlTarget target(kWidth, kHeight);  // for its current context
    QOpenGLFramebufferObject framebuffer(kWidth, kHeight, QOpenGLFramebufferObject::CombinedDepthStencil);
    framebuffer.bind();
    auto& gl = *QOpenGLContext::currentContext()->extraFunctions();
    const Grid grid = MakeGrid(static_cast<int>(state.range(0)));
    GLuint vao = 0, buffers[2] = {0, 0};
    gl.glGenVertexArrays(1, &vao);
    gl.glGenBuffers(2, buffers);
    gl.glBindVertexArray(vao);
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.positions.size() * sizeof(Vector3)),
                    grid.positions.data(), GL_STATIC_DRAW);
    gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
    gl.glEnableVertexAttribArray(0);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.indices.size() * sizeof(std::int32_t)),
                    grid.indices.data(), GL_STATIC_DRAW);
    const GLuint program = CompileProgram(gl);
    gl.glUseProgram(program);
    const glm::mat4 mvp = glm::ortho(0.0f, float(kWidth), 0.0f, float(kHeight), -1.0f, 1.0f);
    gl.glUniformMatrix4fv(gl.glGetUniformLocation(program, "uMvp"), 1, GL_FALSE, &mvp[0][0]);
    gl.glUniform4f(gl.glGetUniformLocation(program, "uColor"), 1, 0.3f, 0.2f, 0.4f);
    gl.glViewport(0, 0, kWidth, kHeight);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glEnable(GL_STENCIL_TEST);
    gl.glStencilFunc(GL_NOTEQUAL, 1, 0xff);
    gl.glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    for (auto _ : state) {
        gl.glClearColor(0, 0, 0, 1);
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        gl.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(grid.indices.size()), GL_UNSIGNED_INT, nullptr);
        gl.glFinish();
    }
    gl.glDeleteProgram(program);
    gl.glDeleteBuffers(2, buffers);
    gl.glDeleteVertexArrays(1, &vao);
    framebuffer.release();
    state.counters["triangles"] = static_cast<double>(grid.indices.size() / 3);
}

// After its first frame the renderer lays its stored off-screen copy of the unchanged mesh over the target: this
// measures drawing that copy, not the triangles.
void BM_OverlayMeshStoredCopy(benchmark::State& state) { DrawOneLargeMesh(state, GlShaderLibrary::kStencilOverlay); }
void BM_OverlayMeshDrawnEveryFrame(benchmark::State& state) {
    GlRenderer::Options options;
    options.cachedRunMinIndices = std::numeric_limits<std::size_t>::max();
    DrawOneLargeMesh(state, GlShaderLibrary::kStencilOverlay, options);
}
void BM_UnlitColorMesh(benchmark::State& state) { DrawOneLargeMesh(state, GlShaderLibrary::kUnlitColor); }

// 100,000 triangles, or as many as BARE_GL_TRIANGLES asks (bench/app/frame-times.sh sets the count of its layer).
std::int64_t BareGlTriangles() {
    const char* count = std::getenv("BARE_GL_TRIANGLES");
    return count != nullptr ? std::max<std::int64_t>(2, std::atoll(count)) : 100000;
}

}  // namespace

BENCHMARK(BM_BareGlDraw)->Arg(BareGlTriangles())->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OverlayMeshDrawnEveryFrame)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OverlayMeshStoredCopy)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
// The engine's frame around the renderer; its overlay too is drawn from the stored copy after the first frame.
BENCHMARK(BM_SceneOverlayMesh)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnlitColorMesh)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
