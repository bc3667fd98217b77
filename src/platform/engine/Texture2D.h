#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/math/Color.h"
#include "platform/core/math/Color32.h"

namespace platform {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror };

// An RGBA8 picture. Pixels are stored row by row from the bottom row up, four bytes per pixel, so (0, 0) is the
// lower left pixel and texture coordinate (0, 0) its corner. version() changes with every edit of the pixels, so
// the renderer uploads the texture again only then. Shared through std::shared_ptr.
class Texture2D {
  public:
    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    // Whether the renderer samples it through a mipmap chain.
    bool mipmaps = false;

    // Transparent black. Throws ArgumentException for a negative size.
    Texture2D(int width, int height);
    // Throws ArgumentException unless rgba holds width x height x 4 bytes.
    Texture2D(int width, int height, std::vector<std::uint8_t> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::uint64_t version() const { return version_; }

    // Coordinates outside the picture are clamped.
    Color32 GetPixel(int x, int y) const;
    // Coordinates outside the picture are ignored.
    void SetPixel(int x, int y, Color32 color);
    void SetPixel(int x, int y, const Color& color) { SetPixel(x, y, Color32(color)); }
    // Replaces size and pixels together; throws ArgumentException unless rgba matches the size.
    void SetPixelData(int width, int height, std::vector<std::uint8_t> rgba);
    // As SetPixelData, handing the previous pixels back in rgba, so a stream of frames reuses two buffers.
    void SwapPixelData(int width, int height, std::vector<std::uint8_t>& rgba);
    // Takes the size and pixels of a PNG or JPEG picture; bytes that do not decode leave the texture as it is and
    // return false.
    bool LoadImage(std::span<const std::uint8_t> bytes);

  private:
    static void CheckSize(int width, int height, std::size_t bytes);
    std::size_t Offset(int x, int y) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 0;
};

}  // namespace platform
