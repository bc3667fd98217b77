/*
 * Keeps a framebuffer with the picture of a run of meshes, along with the view and keys it was
 * drawn from. A caller asks Held how many leading items are still good, then calls Begin to bind
 * the framebuffer and draw the rest. Begin gets its storage from Allocate, which makes it anew
 * when the size changes; Release drops the storage and the record together.
 */
#include "platform/qt/GlCachedRun.h"

#include <algorithm>

namespace platform {

GlCachedRun::Key GlCachedRun::Key::Of(const RenderFrame::Item& item, int shader) {
    const RenderFrame::Material& material = item.material;
    return {shader,
            item.mesh.id,
            item.mesh.version,
            item.model,
            material.color,
            material.texture.id,
            material.texture.version,
            material.textureScale,
            material.textureOffset};
}

GlCachedRun::~GlCachedRun() { Release(); }

std::size_t GlCachedRun::Held(const View& view, const std::vector<Key>& run) const {
    // The length is tested first because std::equal reads run_.size() keys from run. A copy of 3
    // keys asked for 5 that start with the same 3 gives 3; a changed, removed or reordered key
    // among them gives 0.
    if (framebuffer_ == 0 || !(view == view_) || run.size() < run_.size() ||
        !std::equal(run_.begin(), run_.end(), run.begin())) {
        return 0;
    }
    return run_.size();
}

bool GlCachedRun::Begin(const View& view, std::vector<Key> run, bool fresh) {
    if (!Allocate(view.width, view.height)) {
        return false;
    }
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl_.glViewport(0, 0, width_, height_);
    gl_.glScissor(0, 0, width_, height_);
    // New storage has undefined pixels, so fresh must be true whenever Held gave 0. glClear obeys
    // the scissor box and the write masks, so all of them are opened up first.
    if (fresh) {
        gl_.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl_.glDepthMask(GL_TRUE);
        gl_.glStencilMask(0xFF);
        gl_.glClearColor(0, 0, 0, 0);
        gl_.glClearDepthf(1.0f);
        gl_.glClearStencil(0);
        gl_.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        stencilRef_ = 0;
    }
    view_ = view;
    run_ = std::move(run);
    return true;
}

// A failure is remembered for the size tried, so a target that cannot have the copy does not try every frame.
bool GlCachedRun::Allocate(int width, int height) {
    if (framebuffer_ != 0 && width == width_ && height == height_) {
        return true;
    }
    if (failed_ && width == width_ && height == height_) {
        return false;
    }
    Release();
    width_ = width;
    height_ = height;
    gl_.glGenTextures(1, &colour_);
    gl_.glBindTexture(GL_TEXTURE_2D, colour_);
    gl_.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter needs mipmaps, and with only level 0 present the texture would
    // be incomplete.
    gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_.glGenRenderbuffers(1, &depthStencil_);
    gl_.glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
    gl_.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    // The check below needs the new framebuffer bound; the caller's is put back on success and
    // failure alike.
    GLint previous = 0;
    gl_.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    gl_.glGenFramebuffers(1, &framebuffer_);
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl_.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    gl_.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
    const bool complete = gl_.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        Release();
        // Set after Release, which resets it. Release leaves width_ and height_ alone, so the next
        // call with this size stops at the test above.
        failed_ = true;
        return false;
    }
    return true;
}

void GlCachedRun::Release() {
    if (framebuffer_ != 0) gl_.glDeleteFramebuffers(1, &framebuffer_);
    if (depthStencil_ != 0) gl_.glDeleteRenderbuffers(1, &depthStencil_);
    if (colour_ != 0) gl_.glDeleteTextures(1, &colour_);
    framebuffer_ = depthStencil_ = colour_ = 0;
    failed_ = false;
    run_.clear();
}

}  // namespace platform
