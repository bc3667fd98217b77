/*
 * Turns a RenderFrame into OpenGL draw calls on the framebuffer bound at the time of the call.
 * Each camera's visible items are sorted, split into runs of overlay meshes and single items, and
 * sent either straight to the target or, for a long run, into a cached copy that is then
 * composited. Both ways go through the same draw routine, which picks the program and buffers,
 * sets depth, blend and stencil state, and counts the call. The stencil counter is shared state:
 * it must restart whenever the stencil buffer is cleared, and is exchanged for the copy's own
 * while a copy is drawn. The frame number stamps what was used, so that idle meshes, textures,
 * ranks and copies can be let go after the drawing.
 */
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

// The constructor runs this before it dereferences gl_ for the caches, so a missing context ends
// in an exception and not in a null access.
QOpenGLExtraFunctions* CurrentFunctions() {
    auto* context = QOpenGLContext::currentContext();
    if (context == nullptr) {
        throw InvalidOperationException("GlRenderer needs a current OpenGL context");
    }
    return context->extraFunctions();
}

// A material's own queue wins when it is zero or more; a negative one means unset. The defaults
// put opaque items (2000) before transparent ones (3000), which blend over them.
int QueueOf(const RenderFrame::Item& item, bool transparent) {
    if (item.material.renderQueue >= 0) {
        return item.material.renderQueue;
    }
    return transparent ? 3000 : 2000;
}

// A line counts as transparent whatever shader its material names, in agreement with Kind::Line in
// the shader library.
bool IsTransparent(const RenderFrame::Item& item) {
    return item.kind == RenderFrame::ItemKind::Line ||
           GlShaderLibrary::IsTransparent(GlShaderLibrary::KindOf(item.material.shader));
}

}  // namespace

GlRenderer::GlRenderer() : GlRenderer(Options{}) {}

// Members are built in the order the header declares them, so gl_ has to stay declared above the
// three caches that take *gl_. The warm-up is only noted here, because the target's size is first
// known in Render.
GlRenderer::GlRenderer(Options options)
    : options_(options),
      gl_(CurrentFunctions()),
      shaders_(std::make_unique<GlShaderLibrary>(*gl_)),
      geometry_(std::make_unique<GlGeometryCache>(*gl_)),
      textures_(std::make_unique<GlTextureCache>(*gl_)),
      warmUpPending_(options_.warmUp) {}

// Software GL builds a pipeline for each state it first draws with, and touching a new copy's memory takes a while
// too: a fresh copy, one that grows by a mesh and one kept as it is are drawn here, once, at the target's size.
void GlRenderer::WarmUp(int width, int height) {
    const std::vector<Vector3> positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const std::vector<std::int32_t> indices = {0, 1, 2};
    RenderFrame frame;
    frame.cameras.emplace_back();
    frame.cameras.back().projection = glm::ortho(0.0f, 4.0f, 0.0f, 4.0f, -1.0f, 1.0f);
    // Ids count down from the largest 64-bit value, one for each mesh, so that the two overlay
    // meshes are told apart.
    std::uint64_t id = ~0ull;
    for (const char* shader :
         {GlShaderLibrary::kUnlitColor, GlShaderLibrary::kStencilOverlay, GlShaderLibrary::kStencilOverlay}) {
        RenderFrame::Item item;
        item.mesh = {id--, 1, positions, {}, {}, indices};
        item.material.shader = shader;
        frame.items.push_back(item);
    }
    const Options saved = options_;
    // With the usual threshold of 12000, a run of one or two triangles (3 or 6 indices) would be
    // drawn directly and no copy would be made.
    options_.cachedRunMinIndices = 0;
    // The second overlay mesh is held back, so the first Render starts a copy with one mesh, the
    // second adds this one to it, and the third finds nothing new and only composites.
    const RenderFrame::Item last = frame.items.back();
    frame.items.pop_back();
    Render(frame, width, height);
    frame.items.push_back(last);
    Render(frame, width, height);
    Render(frame, width, height);
    options_ = saved;
}

GlRenderer::~GlRenderer() = default;

// The overlay's shader colours each pixel by its material alone.
bool GlRenderer::PositionsOnly(GlShaderLibrary::Kind kind) { return kind == GlShaderLibrary::Kind::StencilOverlay; }

GlRenderer::Stats GlRenderer::GetStats() const {
    return {geometry_->MeshUploads(), textures_->Uploads(), textures_->InPlaceUploads(), geometry_->LineBuilds(),
            drawCalls_, geometry_->MeshVertexBytes(), geometry_->ResidentMeshes()};
}

void GlRenderer::Render(const RenderFrame& frame, int width, int height) {
    if (warmUpPending_) {
        // Cleared before the call, since WarmUp itself calls Render and would otherwise recurse
        // without end.
        warmUpPending_ = false;
        WarmUp(width, height);
    }
    // Counted after the warm-up, whose three nested renders take frames 1 to 3, so the first real
    // frame is then 4. Its draw calls are dropped by the reset below, while its uploads stay in
    // the totals.
    ++frame_;
    drawCalls_ = 0;
    // Before this frame's uploads, so the buffers of meshes a rebuild replaces are not held beside the new ones.
    geometry_->ReleaseMeshes(frame.discardedMeshes);
    // Drawing into a copy binds another framebuffer, and DrawCachedRun needs this name to come
    // back. It is asked for each frame because the caller may bind a different one.
    gl_->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &targetFramebuffer_);
    std::vector<const RenderFrame::Camera*> cameras;
    for (const auto& camera : frame.cameras) cameras.push_back(&camera);
    // Stable, so cameras of equal depth keep the frame's order. The position after sorting is also
    // half of the key under which a camera's copies are kept.
    std::stable_sort(cameras.begin(), cameras.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
    ClearAll(frame.background, width, height);
    // glClear ignores the viewport but obeys the scissor box, so this is what keeps each camera's
    // clear inside its own rectangle.
    gl_->glEnable(GL_SCISSOR_TEST);
    for (std::size_t index = 0; index < cameras.size(); ++index) {
        const RenderFrame::Camera* camera = cameras[index];
        const glm::vec4 v = glm::clamp(camera->viewport, glm::vec4(0), glm::vec4(1));
        // Edges are rounded, not sizes, so viewports that share an edge leave no gap or overlap.
        // At a width of 101, halves at 0 and 0.5 become pixels 0 to 51 and 51 to 101.
        const int x0 = static_cast<int>(std::lround(v.x * width));
        const int y0 = static_cast<int>(std::lround(v.y * height));
        const int x1 = static_cast<int>(std::lround(std::min(1.0f, v.x + v.z) * width));
        const int y1 = static_cast<int>(std::lround(std::min(1.0f, v.y + v.w) * height));
        if (x1 > x0 && y1 > y0) {
            RenderCamera(frame, {camera, x0, y0, x1 - x0, y1 - y0, true}, static_cast<int>(index));
        }
    }
    RenderOverlay(frame, width, height);
    gl_->glDisable(GL_SCISSOR_TEST);
    gl_->glDisable(GL_STENCIL_TEST);
    gl_->glDisable(GL_BLEND);
    gl_->glBindVertexArray(0);
    geometry_->ReleaseIdle(frame_, frame.releasedMeshes);
    textures_->ReleaseIdle(frame_);
    SpareUnusedRuns();
    overlayOrder_.ReleaseIdle(frame_, GlGeometryCache::kIdleFramesBeforeRelease);
}

// Screen pixels over the whole target, after every camera.
void GlRenderer::RenderOverlay(const RenderFrame& frame, int width, int height) {
    if (frame.overlay.empty()) {
        return;
    }
    RenderFrame::Camera screen;
    screen.projection = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    // Depth testing is off, so the items cover whatever depth the cameras left and stack in list
    // order.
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
    // glClear obeys the write masks, and a frame can end with depth writes off, so the masks are
    // opened first.
    gl_->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_->glDepthMask(GL_TRUE);
    gl_->glStencilMask(0xFF);
    gl_->glClearColor(color.r, color.g, color.b, color.a);
    gl_->glClearDepthf(1.0f);
    gl_->glClearStencil(0);
    gl_->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GlRenderer::RenderCamera(const RenderFrame& frame, const Target& target, int cameraIndex) {
    gl_->glViewport(target.x, target.y, target.width, target.height);
    gl_->glScissor(target.x, target.y, target.width, target.height);
    Clear(target);
    std::vector<Entry> visible = VisibleItems(frame, target);
    int run = 0;
    // RunEnd may reorder the entries from i onwards, so an entry must not be read for drawing
    // before that call.
    for (std::size_t i = 0; i < visible.size();) {
        const std::size_t end = RunEnd(visible, i);
        // DrawCachedRun returns false only before it has drawn any of the run, so falling through
        // to the direct loop draws nothing twice.
        if (end > i && IsWorthCaching(visible, i, end, target) &&
            DrawCachedRun(visible, i, end, target, {cameraIndex, run++})) {
            i = end;
            continue;
        }
        // An entry that is no overlay mesh gives end == i, and the max still moves on by one: i =
        // 4, end = 4 draws entry 4 alone, while end = 9 draws entries 4 to 8.
        for (const std::size_t stop = std::max(end, i + 1); i < stop; ++i) {
            Draw(*visible[i].item, target);
        }
    }
    for (const auto& item : target.camera->ui) {
        Draw(item, target);
    }
}

// In queue and sorting order, then in the order of the scene.
std::vector<GlRenderer::Entry> GlRenderer::VisibleItems(const RenderFrame& frame, const Target& target) {
    std::vector<Entry> visible;
    for (const auto& item : frame.items) {
        // The range test has to come before the shift, which is undefined for a negative count or
        // one as wide as the mask. Layer 5 tests bit 0x20.
        if (item.layer >= 0 && item.layer < 32 && (target.camera->cullingMask >> item.layer) & 1u) {
            const auto kind = item.kind == RenderFrame::ItemKind::Line ? GlShaderLibrary::Kind::Line
                                                                       : GlShaderLibrary::KindOf(item.material.shader);
            // Rank 0 stands for "not an overlay mesh" and ends a run in RunEnd, so RankOf must
            // give overlay meshes a rank above 0. Overlay quads stay at 0 and are drawn one by
            // one.
            const bool overlay =
                kind == GlShaderLibrary::Kind::StencilOverlay && item.kind == RenderFrame::ItemKind::Mesh;
            visible.push_back({&item, QueueOf(item, IsTransparent(item)), kind,
                               overlay ? overlayOrder_.RankOf(item.mesh, frame_) : 0});
        }
    }
    std::stable_sort(visible.begin(), visible.end(), [](const Entry& a, const Entry& b) {
        return a.queue != b.queue ? a.queue < b.queue : a.item->sortingOrder < b.item->sortingOrder;
    });
    return visible;
}

// The overlay meshes drawn one after the other from `begin`, put in the order they showed in.
std::size_t GlRenderer::RunEnd(std::vector<Entry>& visible, std::size_t begin) const {
    std::size_t end = begin;
    // A run may span several queues and sorting orders, as long as no other kind of item comes
    // between.
    while (end < visible.size() && visible[end].rank != 0) {
        ++end;
    }
    // Queue and sorting order are compared again because the run can mix them; rank decides only
    // among equals. Ranks 7 and 3 in one queue and order swap places, so the newer mesh goes on
    // top.
    std::stable_sort(visible.begin() + static_cast<std::ptrdiff_t>(begin),
                     visible.begin() + static_cast<std::ptrdiff_t>(end), [](const Entry& a, const Entry& b) {
                         if (a.queue != b.queue) return a.queue < b.queue;
                         if (a.item->sortingOrder != b.item->sortingOrder) {
                             return a.item->sortingOrder < b.item->sortingOrder;
                         }
                         return a.rank < b.rank;
                     });
    return end;
}

// The copy's depth is remade from this camera's own opaque meshes, so depth left by another camera rules it out.
bool GlRenderer::IsWorthCaching(const std::vector<Entry>& visible, std::size_t begin, std::size_t end,
                                const Target& target) const {
    if (target.camera->clear == RenderFrame::ClearFlags::Nothing) {
        return false;
    }
    std::size_t indices = 0;
    for (std::size_t i = begin; i < end; ++i) {
        indices += visible[i].item->mesh.IndexCount();
    }
    // Three meshes of 4000 indices just reach the default of 12000. With a threshold of 0 even an
    // empty run would pass, so the caller tests for that first.
    return indices >= options_.cachedRunMinIndices;
}

bool GlRenderer::DrawCachedRun(const std::vector<Entry>& visible, std::size_t begin, std::size_t end,
                               const Target& target, RunSlot slot) {
    // The target's x and y are left out: the copy is drawn at its own origin, so a viewport that
    // moves without changing size does not by itself call for a redraw.
    GlCachedRun::View view{target.width, target.height, target.camera->view, target.camera->projection, {}};
    for (std::size_t i = 0; i < begin; ++i) {
        // Opaque entries before the run decide which of its pixels are hidden, so they are part of
        // what the copy is compared by. Lines are transparent and skipped; an opaque quad makes
        // the run fall back to direct drawing.
        if (!GlShaderLibrary::IsTransparent(visible[i].kind)) {
            if (visible[i].item->kind != RenderFrame::ItemKind::Mesh) {
                return false;
            }
            view.depthMeshes.push_back(GlCachedRun::Key::Of(*visible[i].item, static_cast<int>(visible[i].kind)));
        }
    }
    std::vector<GlCachedRun::Key> run;
    for (std::size_t i = begin; i < end; ++i) {
        run.push_back(GlCachedRun::Key::Of(*visible[i].item, static_cast<int>(visible[i].kind)));
    }
    GlCachedRun& cache = CachedRunAt(slot);
    // The number of leading meshes the copy already shows. With 10 in the run, 10 held goes
    // straight to compositing, 8 held draws the last two, and 0 starts over.
    const std::size_t held = cache.Held(view, run);
    if (held < run.size()) {
        // The run is moved away here, so only held, begin and end may be used after this.
        if (!cache.Begin(view, std::move(run), held == 0)) {
            return false;
        }
        const Target copy{target.camera, 0, 0, target.width, target.height, target.depthTest};
        // Meshes added to a kept copy are tested against the depth already in it, so depth is laid
        // down only on a fresh start.
        if (held == 0) {
            DrawDepth(visible, begin, copy);
        }
        // The copy's stencil marks follow a count of their own. If the target stands at 5 and the
        // copy at 12, the next added mesh uses 13, and the swap back restores 5 for the target.
        std::swap(stencilRef_, cache.stencilRef());
        for (std::size_t i = begin + held; i < end; ++i) {
            Draw(*visible[i].item, copy);
        }
        std::swap(stencilRef_, cache.stencilRef());
        gl_->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(targetFramebuffer_));
        gl_->glViewport(target.x, target.y, target.width, target.height);
        gl_->glScissor(target.x, target.y, target.width, target.height);
    }
    Composite(cache.texture(), target);
    return true;
}

GlCachedRun& GlRenderer::CachedRunAt(RunSlot slot) {
    // Indexing inserts an empty pointer for a new slot. It is filled from the spares or newly made
    // before returning, which lets SpareUnusedRuns dereference every entry.
    auto& cache = cachedRuns_[slot];
    if (!cache && !spareRuns_.empty()) {
        cache = std::move(spareRuns_.back());
        spareRuns_.pop_back();
    }
    if (!cache) {
        cache = std::make_unique<GlCachedRun>(*gl_);
    }
    cache->lastUsedFrame = frame_;
    return *cache;
}

void GlRenderer::DrawDepth(const std::vector<Entry>& visible, std::size_t end, const Target& target) {
    // Draw leaves the colour mask alone, so the opaque meshes write depth only. The mask must be
    // opened again afterwards or the run itself would leave no colour.
    gl_->glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    for (std::size_t i = 0; i < end; ++i) {
        if (!GlShaderLibrary::IsTransparent(visible[i].kind)) {
            Draw(*visible[i].item, target);
        }
    }
    gl_->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// The copy's premultiplied colour over the target's viewport, texel for pixel.
void GlRenderer::Composite(GLuint texture, const Target& target) {
    const auto& program = shaders_->Get(GlShaderLibrary::Kind::UnlitTransparent);
    const auto w = static_cast<float>(target.width);
    const auto h = static_cast<float>(target.height);
    RenderFrame::Quad quad;
    quad.corners = {Vector3(0, 0, 0), Vector3(0, h, 0), Vector3(w, h, 0), Vector3(w, 0, 0)};
    const auto& buffers = geometry_->ForQuad(quad);
    RenderFrame::Camera screen;
    screen.projection = glm::ortho(0.0f, w, 0.0f, h, -1.0f, 1.0f);
    gl_->glUseProgram(program.id);
    SetUniforms(program, glm::mat4(1), {&screen, target.x, target.y, target.width, target.height, false}, glm::vec4(1),
                glm::vec4(1, 1, 0, 0));
    gl_->glActiveTexture(GL_TEXTURE0);
    gl_->glBindTexture(GL_TEXTURE_2D, texture);
    gl_->glUniform1i(program.texture, 0);
    // The run was already tested against depth and stencil while the copy was drawn, so here every
    // texel goes through and neither buffer changes.
    gl_->glDisable(GL_DEPTH_TEST);
    gl_->glDepthMask(GL_FALSE);
    gl_->glDisable(GL_STENCIL_TEST);
    gl_->glEnable(GL_BLEND);
    // The copy's colour is already multiplied by its alpha, so the source factor is one.
    // Half-transparent red is held as (0.5, 0, 0, 0.5) and adds 0.5 red over half of what lies
    // below, as a direct draw would.
    gl_->glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl_->glBindVertexArray(buffers.vao);
    gl_->glDrawElements(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
}

void GlRenderer::SpareUnusedRuns() {
    // Missing a single frame is enough to lose a slot: the copy is reset, so it holds nothing of
    // the old run, and handed to the spares. erase returns the next entry, which keeps the loop
    // valid.
    for (auto it = cachedRuns_.begin(); it != cachedRuns_.end();) {
        if (it->second->lastUsedFrame == frame_) {
            ++it;
            continue;
        }
        it->second->Reset();
        spareRuns_.push_back(std::move(it->second));
        it = cachedRuns_.erase(it);
    }
}

void GlRenderer::Clear(const Target& target) {
    gl_->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_->glDepthMask(GL_TRUE);
    gl_->glStencilMask(0xFF);
    // Stencil is cleared whatever the camera's flags say, because stencilRef_ restarts at 0 below.
    // Old marks left in place would match the new values and mask out overlay pixels.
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
                                                                     : geometry_->ForMesh(item.mesh, frame_,
                                                                                          PositionsOnly(kind));
    // Returning before ApplyState means an empty overlay mesh uses up no stencil value.
    if (buffers.indexCount == 0) {
        return;
    }
    gl_->glUseProgram(program.id);
    ApplyState(kind, target);
    SetUniforms(program, item.model, target, item.material.color,
                glm::vec4(item.material.textureScale, item.material.textureOffset));
    // A program without a texture uniform has location -1, and its item's texture is then neither
    // uploaded nor marked as used.
    if (program.texture >= 0) {
        gl_->glActiveTexture(GL_TEXTURE0);
        gl_->glBindTexture(GL_TEXTURE_2D, textures_->Get(item.material.texture, frame_));
        gl_->glUniform1i(program.texture, 0);
    }
    gl_->glBindVertexArray(buffers.vao);
    gl_->glDrawElements(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
}

void GlRenderer::SetUniforms(const GlShaderLibrary::Program& program, const glm::mat4& model, const Target& target,
                             const glm::vec4& color, const glm::vec4& uvScaleOffset) {
    const glm::mat4& view = target.camera->view;
    const glm::mat4& projection = target.camera->projection;
    const glm::mat4 mvp = projection * view * model;
    const glm::mat4 modelView = view * model;
    // GL ignores a uniform location of -1, so programs that lack some of these need no test. The
    // program must already be in use, as glUniform calls act on the current one.
    gl_->glUniformMatrix4fv(program.mvp, 1, GL_FALSE, glm::value_ptr(mvp));
    gl_->glUniformMatrix4fv(program.modelView, 1, GL_FALSE, glm::value_ptr(modelView));
    gl_->glUniformMatrix4fv(program.projection, 1, GL_FALSE, glm::value_ptr(projection));
    gl_->glUniform4fv(program.color, 1, glm::value_ptr(color));
    gl_->glUniform4fv(program.uvScaleOffset, 1, glm::value_ptr(uvScaleOffset));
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
        // Alpha has its own factors so that coverage adds up properly in a copy: 0.5 over empty
        // gives 0.5, and another 0.5 gives 0.75. With the colour factors the first would be stored
        // as 0.25.
        gl_->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        gl_->glDisable(GL_BLEND);
    }
    if (kind == GlShaderLibrary::Kind::StencilOverlay) {
        // Must come before glStencilFunc, since it changes the value passed there and may clear
        // the buffer.
        NextStencilRef(target);
        gl_->glEnable(GL_STENCIL_TEST);
        gl_->glStencilMask(0xFF);
        // A pixel passes while its mark differs from this draw's value, and passing writes that
        // value, so a second triangle of the same mesh fails there. Pixels that fail the depth
        // test keep their old mark.
        gl_->glStencilFunc(GL_NOTEQUAL, stencilRef_, 0xFF);
        gl_->glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    } else {
        gl_->glDisable(GL_STENCIL_TEST);
    }
}

// Each overlay draw marks its pixels with its own stencil value, so its overlapping triangles blend once.
void GlRenderer::NextStencilRef(const Target& target) {
    // The stencil holds 8 bits: after 255 the count reaches 256, so the target's rectangle is
    // cleared and numbering restarts at 1. Zero is not used for a draw, because it equals the
    // cleared value and every pixel would fail.
    if (++stencilRef_ > 0xFF) {
        gl_->glScissor(target.x, target.y, target.width, target.height);
        gl_->glStencilMask(0xFF);
        gl_->glClear(GL_STENCIL_BUFFER_BIT);
        stencilRef_ = 1;
    }
}

ImageCodec::Image GlRenderer::ReadPixels(int width, int height) {
    // A static method has no gl_ to use, so it asks the current context and throws if there is
    // none.
    auto* gl = CurrentFunctions();
    // The cast comes first so that the whole product is computed in size_t and not in int.
    ImageCodec::Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    std::vector<std::uint8_t> bottomUp(image.rgba.size());
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // GL returns the bottom row first. With a height of 3, output row 0 is taken from row 2,
        // row 1 from row 1 and row 2 from row 0.
        std::memcpy(image.rgba.data() + y * rowBytes, bottomUp.data() + (height - 1 - y) * rowBytes, rowBytes);
    }
    return image;
}

}  // namespace platform
