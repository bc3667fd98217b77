#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Decodes untrusted PNG and JPEG bytes into RGBA8 and writes PNG for screenshots.
// Pixels are stored row by row, the top row of the picture first, four bytes per pixel.
class ImageCodec {
public:
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
    };

    // Pictures with more pixels than this are refused before anything is allocated.
    static constexpr std::uint64_t kMaxPixels = 4096ull * 4096ull;
    static constexpr int kMaxSide = 16384;

    // PNG or JPEG, told apart by their signatures. Corrupt, truncated, oversized or other bytes give none.
    static std::optional<Image> Decode(std::span<const std::uint8_t> bytes);
    static std::optional<Image> DecodePng(std::span<const std::uint8_t> bytes);
    static std::optional<Image> DecodeJpeg(std::span<const std::uint8_t> bytes);

    // An 8-bit RGBA PNG; empty when the image is malformed (size and pixel count disagree).
    static std::vector<std::uint8_t> EncodePng(const Image& image);
    // Returns false when the image cannot be encoded or the file cannot be written.
    static bool WritePng(const std::string& path, const Image& image);

    static bool IsPng(std::span<const std::uint8_t> bytes);
    static bool IsJpeg(std::span<const std::uint8_t> bytes);
};

}  // namespace platform
