/*
 * Stores and edits RGBA pixels in a bottom-up byte buffer. Whole-picture changes pass through
 * CheckSize before any member is touched, so a mismatch throws and leaves the texture as it was.
 * Edits then raise version_, which tells the renderer to upload again.
 */
#include "platform/engine/Texture2D.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/engine/ImageCodec.h"

namespace platform {
namespace {

std::size_t ByteCount(int width, int height) {
    // Widening before multiplying avoids int overflow: 40000 x 40000 x 4 is 6.4 billion bytes.
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
}

}  // namespace

Texture2D::Texture2D(int width, int height) {
    // A negative size passes 0 bytes instead of a meaningless product; CheckSize rejects it by its
    // sign.
    CheckSize(width, height, width >= 0 && height >= 0 ? ByteCount(width, height) : 0);
    width_ = width;
    height_ = height;
    pixels_.assign(ByteCount(width, height), 0);
}

Texture2D::Texture2D(int width, int height, std::vector<std::uint8_t> rgba) {
    SetPixelData(width, height, std::move(rgba));
}

void Texture2D::CheckSize(int width, int height, std::size_t bytes) {
    if (width < 0 || height < 0 || bytes != ByteCount(width, height)) {
        throw ArgumentException("Texture of " + std::to_string(width) + " x " + std::to_string(height) +
                                " needs that many RGBA pixels, got " + std::to_string(bytes) + " bytes");
    }
}

std::size_t Texture2D::Offset(int x, int y) const {
    // In a picture 4 pixels wide, (1, 2) gives (2 * 4 + 1) * 4 = 36.
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4u;
}

Color32 Texture2D::GetPixel(int x, int y) const {
    // An empty picture has no pixel to clamp to, and std::clamp requires an upper bound no lower
    // than 0 here.
    if (width_ == 0 || height_ == 0) {
        return Color32(0, 0, 0, 0);
    }
    const std::size_t at = Offset(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1));
    return Color32(pixels_[at], pixels_[at + 1], pixels_[at + 2], pixels_[at + 3]);
}

void Texture2D::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        // Returns before the version changes, so an ignored write causes no upload.
        return;
    }
    const std::size_t at = Offset(x, y);
    pixels_[at] = color.r;
    pixels_[at + 1] = color.g;
    pixels_[at + 2] = color.b;
    pixels_[at + 3] = color.a;
    ++version_;
}

void Texture2D::SetPixelData(int width, int height, std::vector<std::uint8_t> rgba) {
    CheckSize(width, height, rgba.size());
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++version_;
}

void Texture2D::SwapPixelData(int width, int height, std::vector<std::uint8_t>& rgba) {
    CheckSize(width, height, rgba.size());
    width_ = width;
    height_ = height;
    // Swapping moves no pixels. The buffer handed back has the previous picture's length, so after
    // a size change the caller must resize it before the next call.
    pixels_.swap(rgba);
    ++version_;
}

// The codec gives the top row first; textures keep the bottom row first.
bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes) {
    auto image = ImageCodec::Decode(bytes);
    if (!image) {
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(image->width) * 4u;
    std::vector<std::uint8_t> bottomUp(image->rgba.size());
    // Flips the rows: with height 3, source row 0 lands in row 2 and row 1 stays in place.
    for (int y = 0; y < image->height; ++y) {
        std::memcpy(bottomUp.data() + static_cast<std::size_t>(image->height - 1 - y) * rowBytes,
                    image->rgba.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
    }
    SetPixelData(image->width, image->height, std::move(bottomUp));
    return true;
}

}  // namespace platform
