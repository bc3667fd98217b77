#include <benchmark/benchmark.h>

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QVideoFrame>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/qt/BareGlProgram.h"
#include "platform/qt/OffscreenGlTarget.h"
#include "platform/qt/QtTestApplication.h"
#include "platform/qt/QtTextRasterizer.h"
#include "platform/qt/QtVideoFrameConverter.h"
#include "platform/qt/QtVideoSinkTexture.h"
#include "platform/qt/SceneFrameBuilder.h"

using namespace platform;
using Millis = std::chrono::duration<double, std::milli>;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A stream the benchmark feeds itself on the main thread, which is where Qt's GStreamer backend delivers the frames
// of a file or a camera.
class FedTexture final : public QtVideoSinkTexture {
  public:
    FedTexture() : QtVideoSinkTexture(30) {}
    void Feed(const QVideoFrame& frame) { sink().setVideoFrame(frame); }
    bool Converted() { return WaitForConversion(std::chrono::seconds(5)); }
};

// A decoder's frame: planar YUV 4:2:0, the moving gradient of frame n.
QVideoFrame DecodedFrame(int n) {
    QVideoFrame frame(QVideoFrameFormat(QSize(kWidth, kHeight), QVideoFrameFormat::Format_YUV420P));
    frame.map(QVideoFrame::WriteOnly);
    for (int plane = 0; plane < frame.planeCount(); ++plane) {
        const int rows = plane == 0 ? kHeight : kHeight / 2;
        for (int y = 0; y < rows; ++y) {
            std::uint8_t* row = frame.bits(plane) + y * frame.bytesPerLine(plane);
            for (int x = 0; x < frame.bytesPerLine(plane); ++x) row[x] = static_cast<std::uint8_t>(x + y + n * 7);
        }
    }
    frame.unmap();
    return frame;
}

std::shared_ptr<Mesh> Quad() {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
    mesh->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

// The plain way of drawing a picture over the whole target: one textured quad in clip space, no engine, no renderer.
class BareTexturedQuad {
  public:
    explicit BareTexturedQuad(QOpenGLExtraFunctions& gl)
        : gl_(gl),
          program_(benchsupport::BareGlProgram(
              gl,
              "const vec2 corners[4] = vec2[4](vec2(-1, -1), vec2(1, -1), vec2(-1, 1), vec2(1, 1));\n"
              "out vec2 uv;\nvoid main() { uv = corners[gl_VertexID] * 0.5 + 0.5;\n"
              "gl_Position = vec4(corners[gl_VertexID], 0.0, 1.0); }\n",
              "in vec2 uv;\nuniform sampler2D picture;\nout vec4 fragColor;\n"
              "void main() { fragColor = texture(picture, uv); }\n")) {
        gl_.glGenVertexArrays(1, &vao_);
    }
    ~BareTexturedQuad() {
        gl_.glDeleteVertexArrays(1, &vao_);
        gl_.glDeleteProgram(program_);
    }
    BareTexturedQuad(const BareTexturedQuad&) = delete;
    BareTexturedQuad& operator=(const BareTexturedQuad&) = delete;

    // Clears the bound framebuffer and draws the texture over it, linearly filtered as the camera picture is.
    void Draw(GLuint texture) {
        gl_.glViewport(0, 0, kWidth, kHeight);
        gl_.glClearColor(0, 0, 0, 1);
        gl_.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        gl_.glUseProgram(program_);
        gl_.glActiveTexture(GL_TEXTURE0);
        gl_.glBindTexture(GL_TEXTURE_2D, texture);
        gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl_.glUniform1i(gl_.glGetUniformLocation(program_, "picture"), 0);
        gl_.glBindVertexArray(vao_);
        gl_.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        gl_.glBindVertexArray(0);
    }

  private:
    QOpenGLExtraFunctions& gl_;
    GLuint program_ = 0;
    GLuint vao_ = 0;
};

// One 1280 x 720 video frame to the screen, each iteration: handed over on the main thread as the media backend does
// (hand_over_ms), converted by the stream's worker (convert_ms, waited for), taken into the camera texture, uploaded
// and drawn over the whole view by the engine's renderer (frame_ms); then the same frame once more, which only draws
// (draw_only_ms). Beside it, in the same iterations, the plain way of getting those pixels into GL: one
// glTexSubImage2D of the same frame's RGBA bytes (bare_upload_ms), and one bare textured quad drawn from it into a
// framebuffer of the same size (bare_draw_ms). What a new picture costs the main thread is the hand-over and the
// frame's extra over a frame that only draws. Needs an X display (xvfb-run).
void BM_VideoFrameToScreen(benchmark::State& state) {
    setenv("QT_MEDIA_BACKEND", "gstreamer", 0);
    if (!testsupport::QtTestApplication::Ensure()) {
        state.SkipWithError("needs an X display (xvfb-run)");
        return;
    }
    OffscreenGlTarget target(kWidth, kHeight);
    QtTextRasterizer rasterizer;
    SceneFrameBuilder builder(rasterizer);
    Engine engine;
    engine.screen().SetSize(kWidth, kHeight);
    Camera& camera = engine.scene().CreateObject("Camera").AddComponent<Camera>();
    camera.orthographic = true;
    FedTexture stream;
    stream.Play();
    SceneObject& quad = engine.scene().CreateObject("CameraPicture");
    quad.transform().SetLocalPosition({0, 0, 1});
    quad.transform().SetLocalScale({10.0f * kWidth / kHeight, 10.0f, 1.0f});
    quad.AddComponent<MeshFilter>().mesh = Quad();
    auto& renderer = quad.AddComponent<MeshRenderer>();
    renderer.material = Material::Create("Unlit/Texture");
    renderer.material->mainTexture = stream.Texture();
    engine.SetRenderCallback([&] { target.Draw(builder.Build(engine.scene())); });

    const QVideoFrame frames[2] = {DecodedFrame(0), DecodedFrame(1)};
    // The bare upload's texture, and the very bytes the stream uploads for each frame.
    std::vector<std::uint8_t> bytes[2];
    QtVideoFrameConverter converter;
    for (int i = 0; i < 2; ++i) {
        int w = 0;
        int h = 0;
        if (!converter.Convert(frames[i], bytes[i], w, h)) {
            state.SkipWithError("the decoder's frame does not convert");
            return;
        }
    }
    auto& gl = *QOpenGLContext::currentContext()->extraFunctions();
    GLuint bare = 0;
    gl.glGenTextures(1, &bare);
    gl.glBindTexture(GL_TEXTURE_2D, bare);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes[0].data());

    QOpenGLFramebufferObject bareTarget(kWidth, kHeight, QOpenGLFramebufferObject::CombinedDepthStencil);
    BareTexturedQuad bareQuad(gl);

    Millis bareTime{0}, bareDrawTime{0}, handOverTime{0}, convertTime{0}, frameTime{0}, drawTime{0};
    int n = 0;
    for (auto _ : state) {
        const int i = n++ % 2;
        auto start = std::chrono::steady_clock::now();
        gl.glBindTexture(GL_TEXTURE_2D, bare);
        gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, bytes[i].data());
        gl.glFinish();
        auto end = std::chrono::steady_clock::now();
        bareTime += end - start;
        start = end;
        bareTarget.bind();
        bareQuad.Draw(bare);
        gl.glFinish();
        bareTarget.release();
        end = std::chrono::steady_clock::now();
        bareDrawTime += end - start;

        start = end;
        stream.Feed(frames[i]);
        end = std::chrono::steady_clock::now();
        handOverTime += end - start;
        start = end;
        if (!stream.Converted()) {
            state.SkipWithError("the stream's worker did not convert the frame");
            break;
        }
        end = std::chrono::steady_clock::now();
        convertTime += end - start;

        // The main thread's frame with the new picture, then the same frame again: the picture is only drawn.
        start = end;
        stream.Update();
        engine.RunFrame(1.0 / 30.0);
        gl.glFinish();
        end = std::chrono::steady_clock::now();
        frameTime += end - start;
        start = end;
        engine.RunFrame(1.0 / 30.0);
        gl.glFinish();
        drawTime += std::chrono::steady_clock::now() - start;
    }
    gl.glDeleteTextures(1, &bare);
    const double runs = static_cast<double>(state.iterations());
    const GlRenderer::Stats stats = target.Stats();
    const Millis newPicture = handOverTime + frameTime - drawTime;
    state.counters["bare_upload_ms"] = bareTime.count() / runs;
    state.counters["bare_draw_ms"] = bareDrawTime.count() / runs;
    state.counters["hand_over_ms"] = handOverTime.count() / runs;
    state.counters["convert_ms"] = convertTime.count() / runs;
    state.counters["frame_ms"] = frameTime.count() / runs;
    state.counters["draw_only_ms"] = drawTime.count() / runs;
    // What a new picture adds to the main thread (hand-over, taking it into the texture, upload), against the plain
    // upload.
    state.counters["new_picture_ms"] = newPicture.count() / runs;
    state.counters["ratio_to_bare"] = newPicture.count() / bareTime.count();
    // The main thread's whole frame with a new picture, against the bare upload and the bare draw together.
    state.counters["main_thread_frame_ms"] = (handOverTime + frameTime).count() / runs;
    state.counters["frame_ratio_to_bare"] = (handOverTime + frameTime).count() / (bareTime + bareDrawTime).count();
    state.counters["in_place_uploads"] = static_cast<double>(stats.textureUploadsInPlace) / runs;
}

}  // namespace

BENCHMARK(BM_VideoFrameToScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
