#include "platform/qt/GlRenderer.h"

#include <QOpenGLContext>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/core/Exceptions.h"

namespace platform {

namespace {

QOpenGLExtraFunctions* CurrentFunctions() {
    auto* context = QOpenGLContext::currentContext();
    if (context == nullptr) {
        throw InvalidOperationException("GlRenderer needs a current OpenGL context");
    }
    return context->extraFunctions();
}

int QueueOf(const RenderFrame::Item& item, bool transparent) {
    if (item.material.renderQueue >= 0) {
        return item.material.renderQueue;
    }
    return transparent ? 3000 : 2000;
}

bool IsTransparent(const RenderFrame::Item& item) {
    return item.kind == RenderFrame::ItemKind::Line ||
           GlShaderLibrary::IsTransparent(GlShaderLibrary::KindOf(item.material.shader));
}

}  // namespace

GlRenderer::GlRenderer()
    : gl_(CurrentFunctions()),
      shaders_(std::make_unique<GlShaderLibrary>(*gl_)),
      geometry_(std::make_unique<GlGeometryCache>(*gl_)),
      textures_(std::make_unique<GlTextureCache>(*gl_)) {}

GlRenderer::~GlRenderer() = default;

GlRenderer::Stats GlRenderer::GetStats() const {
    return {geometry_->MeshUploads(), textures_->Uploads(), geometry_->LineBuilds(), drawCalls_};
}

void GlRenderer::Render(const RenderFrame& frame, int width, int height) {
    ++frame_;
    drawCalls_ = 0;
    std::vector<const RenderFrame::Camera*> cameras;
    for (const auto& camera : frame.cameras) cameras.push_back(&camera);
    std::stable_sort(cameras.begin(), cameras.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
    ClearAll(frame.background, width, height);
    gl_->glEnable(GL_SCISSOR_TEST);
    for (const auto* camera : cameras) {
        const glm::vec4 v = glm::clamp(camera->viewport, glm::vec4(0), glm::vec4(1));
        const int x0 = static_cast<int>(std::lround(v.x * width));
        const int y0 = static_cast<int>(std::lround(v.y * height));
        const int x1 = static_cast<int>(std::lround(std::min(1.0f, v.x + v.z) * width));
        const int y1 = static_cast<int>(std::lround(std::min(1.0f, v.y + v.w) * height));
        if (x1 > x0 && y1 > y0) {
            RenderCamera(frame, {camera, x0, y0, x1 - x0, y1 - y0, true});
        }
    }
    RenderOverlay(frame, width, height);
    gl_->glDisable(GL_SCISSOR_TEST);
    gl_->glDisable(GL_STENCIL_TEST);
    gl_->glDisable(GL_BLEND);
    gl_->glBindVertexArray(0);
    geometry_->ReleaseIdle(frame_);
    textures_->ReleaseIdle(frame_);
}

// Screen pixels over the whole target, after every camera.
void GlRenderer::RenderOverlay(const RenderFrame& frame, int width, int height) {
    if (frame.overlay.empty()) {
        return;
    }
    RenderFrame::Camera screen;
    screen.projection = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    const Target target{&screen, 0, 0, width, height, false};
    gl_->glViewport(0, 0, width, height);
    gl_->glScissor(0, 0, width, height);
    for (const auto& item : frame.overlay) {
        Draw(item, target);
    }
}

void GlRenderer::ClearAll(const glm::vec4& color, int width, int height) {
    gl_->glDisable(GL_SCISSOR_TEST);
    gl_->glViewport(0, 0, width, height);
    gl_->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_->glDepthMask(GL_TRUE);
    gl_->glStencilMask(0xFF);
    gl_->glClearColor(color.r, color.g, color.b, color.a);
    gl_->glClearDepthf(1.0f);
    gl_->glClearStencil(0);
    gl_->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GlRenderer::RenderCamera(const RenderFrame& frame, const Target& target) {
    gl_->glViewport(target.x, target.y, target.width, target.height);
    gl_->glScissor(target.x, target.y, target.width, target.height);
    Clear(target);
    struct Entry {
        const RenderFrame::Item* item;
        int queue;
    };
    std::vector<Entry> visible;
    for (const auto& item : frame.items) {
        if (item.layer >= 0 && item.layer < 32 && (target.camera->cullingMask >> item.layer) & 1u) {
            visible.push_back({&item, QueueOf(item, IsTransparent(item))});
        }
    }
    std::stable_sort(visible.begin(), visible.end(), [](const Entry& a, const Entry& b) {
        return a.queue != b.queue ? a.queue < b.queue : a.item->sortingOrder < b.item->sortingOrder;
    });
    for (const auto& entry : visible) {
        Draw(*entry.item, target);
    }
    for (const auto& item : target.camera->ui) {
        Draw(item, target);
    }
}

void GlRenderer::Clear(const Target& target) {
    gl_->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_->glDepthMask(GL_TRUE);
    gl_->glStencilMask(0xFF);
    GLbitfield bits = GL_STENCIL_BUFFER_BIT;
    if (target.camera->clear == RenderFrame::ClearFlags::SolidColor) {
        const glm::vec4 c = target.camera->clearColor;
        gl_->glClearColor(c.r, c.g, c.b, c.a);
        bits |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    } else if (target.camera->clear == RenderFrame::ClearFlags::Depth) {
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    gl_->glClearStencil(0);
    gl_->glClear(bits);
    stencilRef_ = 0;
}

void GlRenderer::Draw(const RenderFrame::Item& item, const Target& target) {
    const bool line = item.kind == RenderFrame::ItemKind::Line;
    const auto kind = line ? GlShaderLibrary::Kind::Line : GlShaderLibrary::KindOf(item.material.shader);
    const auto& program = shaders_->Get(kind);
    const auto& buffers = line                                       ? geometry_->ForLine(item.line, frame_)
                          : item.kind == RenderFrame::ItemKind::Quad ? geometry_->ForQuad(item.quad)
                                                                     : geometry_->ForMesh(item.mesh, frame_);
    if (buffers.indexCount == 0) {
        return;
    }
    gl_->glUseProgram(program.id);
    ApplyState(kind, target);
    const glm::mat4& view = target.camera->view;
    const glm::mat4& projection = target.camera->projection;
    const glm::mat4 mvp = projection * view * item.model;
    const glm::mat4 modelView = view * item.model;
    const glm::vec4 uvScaleOffset(item.material.textureScale, item.material.textureOffset);
    gl_->glUniformMatrix4fv(program.mvp, 1, GL_FALSE, glm::value_ptr(mvp));
    gl_->glUniformMatrix4fv(program.modelView, 1, GL_FALSE, glm::value_ptr(modelView));
    gl_->glUniformMatrix4fv(program.projection, 1, GL_FALSE, glm::value_ptr(projection));
    gl_->glUniform4fv(program.color, 1, glm::value_ptr(item.material.color));
    gl_->glUniform4fv(program.uvScaleOffset, 1, glm::value_ptr(uvScaleOffset));
    if (program.texture >= 0) {
        gl_->glActiveTexture(GL_TEXTURE0);
        gl_->glBindTexture(GL_TEXTURE_2D, textures_->Get(item.material.texture, frame_));
        gl_->glUniform1i(program.texture, 0);
    }
    gl_->glBindVertexArray(buffers.vao);
    gl_->glDrawElements(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
}

void GlRenderer::ApplyState(GlShaderLibrary::Kind kind, const Target& target) {
    const bool transparent = GlShaderLibrary::IsTransparent(kind);
    gl_->glDisable(GL_CULL_FACE);
    if (target.depthTest) {
        gl_->glEnable(GL_DEPTH_TEST);
    } else {
        gl_->glDisable(GL_DEPTH_TEST);
    }
    gl_->glDepthFunc(GL_LEQUAL);
    gl_->glDepthMask(transparent ? GL_FALSE : GL_TRUE);
    if (transparent) {
        gl_->glEnable(GL_BLEND);
        gl_->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        gl_->glDisable(GL_BLEND);
    }
    if (kind == GlShaderLibrary::Kind::StencilOverlay) {
        NextStencilRef(target);
        gl_->glEnable(GL_STENCIL_TEST);
        gl_->glStencilMask(0xFF);
        gl_->glStencilFunc(GL_NOTEQUAL, stencilRef_, 0xFF);
        gl_->glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    } else {
        gl_->glDisable(GL_STENCIL_TEST);
    }
}

// Each overlay draw marks its pixels with its own stencil value, so its overlapping triangles blend once.
void GlRenderer::NextStencilRef(const Target& target) {
    if (++stencilRef_ > 0xFF) {
        gl_->glScissor(target.x, target.y, target.width, target.height);
        gl_->glStencilMask(0xFF);
        gl_->glClear(GL_STENCIL_BUFFER_BIT);
        stencilRef_ = 1;
    }
}

ImageCodec::Image GlRenderer::ReadPixels(int width, int height) {
    auto* gl = CurrentFunctions();
    ImageCodec::Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    std::vector<std::uint8_t> bottomUp(image.rgba.size());
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::memcpy(image.rgba.data() + y * rowBytes, bottomUp.data() + (height - 1 - y) * rowBytes, rowBytes);
    }
    return image;
}

}  // namespace platform
