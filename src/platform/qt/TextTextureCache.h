#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/core/math/Vector2.h"
#include "platform/engine/ImageCodec.h"
#include "platform/qt/RenderFrame.h"
#include "platform/services/ITextRasterizer.h"

namespace platform {

class Text;

// Texts rasterised into textures, one per Text: a text is rasterised again only when its string, settings, colour
// or box in pixels change. Texts not drawn in a frame are forgotten at its end. Main thread only.
class TextTextureCache {
  public:
    explicit TextTextureCache(ITextRasterizer& rasterizer) : rasterizer_(rasterizer) {}

    // The texture of the text in a box of pixelSize pixels, its font scaled by pixelsPerUnit (screen pixels per
    // canvas unit); id names the text for the renderer. Id 0 when nothing is drawn (an empty box, a failed raster).
    RenderFrame::Texture Get(std::uint64_t id, const Text& text, Vector2 pixelSize, float pixelsPerUnit);
    void EndFrame();

    std::uint64_t Rasterizations() const { return rasterizations_; }

  private:
    struct Entry {
        ITextRasterizer::Request request;
        ImageCodec::Image image;
        std::uint64_t version = 0;
        bool used = false;
    };
    ITextRasterizer& rasterizer_;
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::uint64_t rasterizations_ = 0;

    static ITextRasterizer::Request RequestFor(const Text& text, Vector2 pixelSize, float pixelsPerUnit);
};

}  // namespace platform
