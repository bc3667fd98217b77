#pragma once

#include <QOpenGLExtraFunctions>
#include <cstdint>
#include <unordered_map>

#include "platform/qt/RenderFrame.h"

namespace platform {

// GL textures, uploaded once per (id, version) and released when they are no longer drawn.
// Needs a current context; main thread only.
class GlTextureCache {
  public:
    static constexpr std::int64_t kIdleFramesBeforeRelease = 300;

    explicit GlTextureCache(QOpenGLExtraFunctions& gl);
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // A texture without pixels, or whose pixel count disagrees with its size, binds a white pixel.
    GLuint Get(const RenderFrame::Texture& texture, std::int64_t frame);
    void ReleaseIdle(std::int64_t frame);

    std::uint64_t Uploads() const { return uploads_; }
    // Of the uploads, those that replaced a picture of the same size in its storage.
    std::uint64_t InPlaceUploads() const { return inPlaceUploads_; }

  private:
    struct Entry {
        GLuint id = 0;
        std::uint64_t version = 0;
        std::int64_t lastUsedFrame = 0;
        // The storage's size, kept while new pixels of the same size replace the old ones in place.
        int width = 0;
        int height = 0;
    };
    QOpenGLExtraFunctions& gl_;
    std::unordered_map<std::uint64_t, Entry> entries_;
    GLuint white_ = 0;
    std::uint64_t uploads_ = 0;
    std::uint64_t inPlaceUploads_ = 0;

    void Upload(Entry& entry, const RenderFrame::Texture& texture);
};

}  // namespace platform
