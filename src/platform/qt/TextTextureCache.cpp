/*
 * Keeps one raster per text id and decides by comparing requests whether it still fits. Get builds
 * the request the text would need now, rasterises only if it differs from the stored one, and
 * marks the entry as used. EndFrame, which must follow the frame's last Get, drops unmarked
 * entries and clears the marks for the next frame.
 */
#include "platform/qt/TextTextureCache.h"

#include <cmath>

#include "platform/engine/ui/Text.h"

namespace platform {

namespace {

// Whole pixels; a degenerate projection (a canvas seen edge-on, a camera of no size) or a size larger than any
// picture the codec takes gives 0, which draws nothing.
int PixelsOf(float size) {
    // The range is checked before rounding, so lround only sees values that fit: 27.6 gives 28,
    // 0.4 gives 0.
    return std::isfinite(size) && size > 0.0f && size < static_cast<float>(ImageCodec::kMaxSide)
               ? static_cast<int>(std::lround(size))
               : 0;
}

// Must cover every field that RequestFor fills; one left out would keep an outdated raster on
// screen.
bool Same(const ITextRasterizer::Request& a, const ITextRasterizer::Request& b) {
    return a.text == b.text && a.fontName == b.fontName && a.style == b.style && a.fontSize == b.fontSize &&
           a.lineSpacing == b.lineSpacing && a.alignment == b.alignment && a.color == b.color && a.width == b.width &&
           a.height == b.height && a.richText == b.richText;
}

}  // namespace

ITextRasterizer::Request TextTextureCache::RequestFor(const Text& text, Vector2 pixelSize, float pixelsPerUnit) {
    ITextRasterizer::Request request;
    request.text = text.text;
    request.fontName = text.font;
    // The engine's and the rasteriser's styles and anchors are listed in the same order.
    request.style = text.fontStyle;
    request.alignment = text.alignment;
    // A font size of 14 at 2 pixels per unit is rasterised at 28.
    request.fontSize = PixelsOf(static_cast<float>(text.fontSize) * pixelsPerUnit);
    request.lineSpacing = text.lineSpacing;
    request.color = text.color;
    request.width = PixelsOf(pixelSize.x);
    request.height = PixelsOf(pixelSize.y);
    request.richText = text.supportRichText;
    return request;
}

RenderFrame::Texture TextTextureCache::Get(std::uint64_t id, const Text& text, Vector2 pixelSize, float pixelsPerUnit) {
    auto request = RequestFor(text, pixelSize, pixelsPerUnit);
    auto [it, created] = entries_.try_emplace(id);
    Entry& entry = it->second;
    entry.used = true;
    if (created || !Same(entry.request, request)) {
        // Cleared first, so an empty box or a failed raster does not go on showing the old
        // picture.
        entry.image = {};
        if (request.width > 0 && request.height > 0) {
            entry.image = rasterizer_.Rasterize(request);
            ++rasterizations_;
        }
        // Stored even when nothing was drawn, so a failure is not tried again until the request
        // changes.
        entry.request = std::move(request);
        ++entry.version;
    }
    RenderFrame::Texture texture;
    if (entry.image.rgba.empty()) {
        return texture;
    }
    texture.id = id;
    texture.version = entry.version;
    texture.width = entry.image.width;
    texture.height = entry.image.height;
    // A view into the entry, valid until the text is rasterised again or its entry is dropped.
    texture.rgba = entry.image.rgba;
    texture.topRowFirst = true;
    return texture;
}

void TextTextureCache::EndFrame() {
    std::erase_if(entries_, [](const auto& pair) { return !pair.second.used; });
    for (auto& [id, entry] : entries_) entry.used = false;
}

}  // namespace platform
