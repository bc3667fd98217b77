/*
 * Keeps one GL texture per picture id and sends pixels again only when the picture's version
 * changes. Get uploads on demand and stamps the entry with the frame number; ReleaseIdle compares
 * that stamp with the frame it is given, so both need numbers from the same count. Pictures
 * without usable pixels share one white texel that lives as long as the cache.
 */
#include "platform/qt/GlTextureCache.h"

#include <cstring>
#include <vector>

namespace platform {

namespace {

bool HasPixels(const RenderFrame::Texture& texture) {
    // The exact size match keeps an upload from reading past the buffer: a 2x2 picture must bring
    // 16 bytes. The cast comes first so that the product is not computed in int.
    return texture.id != 0 && texture.width > 0 && texture.height > 0 &&
           texture.rgba.size() == static_cast<std::size_t>(texture.width) * texture.height * 4;
}

// GL's first row is the bottom one (v = 0).
std::vector<std::uint8_t> BottomRowFirst(const RenderFrame::Texture& texture) {
    const std::size_t rowBytes = static_cast<std::size_t>(texture.width) * 4;
    std::vector<std::uint8_t> flipped(texture.rgba.size());
    for (int y = 0; y < texture.height; ++y) {
        // With three rows, row 0 goes to row 2, row 1 stays and row 2 goes to row 0.
        std::memcpy(flipped.data() + (texture.height - 1 - y) * rowBytes, texture.rgba.data() + y * rowBytes, rowBytes);
    }
    return flipped;
}

GLint WrapOf(TextureWrapMode mode) {
    switch (mode) {
        case TextureWrapMode::Repeat:
            return GL_REPEAT;
        case TextureWrapMode::Mirror:
            return GL_MIRRORED_REPEAT;
        case TextureWrapMode::Clamp:
            break;
    }
    return GL_CLAMP_TO_EDGE;
}

}  // namespace

GlTextureCache::GlTextureCache(QOpenGLExtraFunctions& gl) : gl_(gl) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    gl_.glGenTextures(1, &white_);
    gl_.glBindTexture(GL_TEXTURE_2D, white_);
    gl_.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps; without this the texture would be incomplete
    // and not sample as white.
    gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlTextureCache::~GlTextureCache() {
    for (auto& [key, entry] : entries_) {
        gl_.glDeleteTextures(1, &entry.id);
    }
    gl_.glDeleteTextures(1, &white_);
}

GLuint GlTextureCache::Get(const RenderFrame::Texture& texture, std::int64_t frame) {
    if (!HasPixels(texture)) {
        return white_;
    }
    auto [it, created] = entries_.try_emplace(texture.id);
    Entry& entry = it->second;
    entry.lastUsedFrame = frame;
    if (created) {
        gl_.glGenTextures(1, &entry.id);
    }
    // A new entry starts at version 0, which a picture may also carry, so the version alone cannot
    // show that nothing was uploaded yet.
    if (created || entry.version != texture.version) {
        Upload(entry, texture);
        entry.version = texture.version;
    }
    return entry.id;
}

// A picture of the size the storage has replaces it in place: streamed frames are not reallocated each time.
void GlTextureCache::Upload(Entry& entry, const RenderFrame::Texture& texture) {
    gl_.glBindTexture(GL_TEXTURE_2D, entry.id);
    gl_.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    std::vector<std::uint8_t> flipped;
    if (texture.topRowFirst) flipped = BottomRowFirst(texture);
    const std::uint8_t* pixels = texture.topRowFirst ? flipped.data() : texture.rgba.data();
    // A new entry is 0x0 and HasPixels demands positive sizes, so the first upload takes the other
    // branch and allocates the storage.
    if (entry.width == texture.width && entry.height == texture.height) {
        gl_.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width, texture.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        ++inPlaceUploads_;
    } else {
        gl_.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         pixels);
        entry.width = texture.width;
        entry.height = texture.height;
    }
    const GLint filter = texture.pointFilter ? GL_NEAREST : GL_LINEAR;
    GLint minFilter = filter;
    if (texture.mipmaps) {
        // The smaller levels derive from level 0, so they are rebuilt after each upload, in place
        // or not.
        gl_.glGenerateMipmap(GL_TEXTURE_2D);
        minFilter = texture.pointFilter ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
    }
    const GLint wrap = WrapOf(texture.wrap);
    gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    ++uploads_;
}

void GlTextureCache::ReleaseIdle(std::int64_t frame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A texture last used in frame 10 is kept in frame 310 and deleted in frame 311.
        if (frame - it->second.lastUsedFrame > kIdleFramesBeforeRelease) {
            gl_.glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
