/*
 * Decodes PNG bytes through libspng and JPEG bytes through TurboJPEG into one RGBA8 layout, and
 * encodes that layout back to PNG. Decode picks the decoder by signature; both decoders read the
 * header first, check its dimensions, and only then allocate the pixels and decode into them.
 * WritePng sends the result of EncodePng to a file. Failures come back as an empty optional, an
 * empty vector or false, and no state is kept between calls.
 */
#include "platform/engine/ImageCodec.h"

#include <spng.h>
#include <turbojpeg.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace platform {

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Ancillary chunks (text, profiles) larger than this are refused, so a crafted file cannot make us buffer much.
constexpr std::size_t kMaxChunkBytes = 16u << 20;

struct SpngDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using SpngContext = std::unique_ptr<spng_ctx, SpngDeleter>;

struct TurboJpegDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using TurboJpegHandle = std::unique_ptr<void, TurboJpegDeleter>;

// The sides are 64-bit so that their product cannot wrap. Both limits count: 16384 x 1024 is
// exactly kMaxPixels and passes, while 16384 x 1025 is refused although each side is allowed. A
// negative int from a caller converts to a huge unsigned value and fails the side check.
bool FitsLimits(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width <= ImageCodec::kMaxSide && height <= ImageCodec::kMaxSide &&
           width * height <= ImageCodec::kMaxPixels;
}

// A 2 x 3 image must hold exactly 24 bytes. The limits are checked first, so the multiplication
// runs only on sides already known to be in range.
bool IsWellFormed(const ImageCodec::Image& image) {
    return FitsLimits(image.width, image.height) &&
           image.rgba.size() == static_cast<std::size_t>(image.width) * image.height * 4;
}

}  // namespace

bool ImageCodec::IsPng(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= kPngSignature.size() && std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin());
}

bool ImageCodec::IsJpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::optional<ImageCodec::Image> ImageCodec::Decode(std::span<const std::uint8_t> bytes) {
    if (IsPng(bytes)) {
        return DecodePng(bytes);
    }
    if (IsJpeg(bytes)) {
        return DecodeJpeg(bytes);
    }
    return std::nullopt;
}

std::optional<ImageCodec::Image> ImageCodec::DecodePng(std::span<const std::uint8_t> bytes) {
    SpngContext ctx(spng_ctx_new(0));
    if (!ctx || bytes.empty()) {
        return std::nullopt;
    }
    spng_set_image_limits(ctx.get(), kMaxSide, kMaxSide);
    spng_set_chunk_limits(ctx.get(), kMaxChunkBytes, kMaxChunkBytes);
    if (spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size()) != 0) {
        return std::nullopt;
    }
    spng_ihdr header{};
    // The chunk limits and the buffer have to be set before this call, which is the first to parse
    // the stream. Checking the sides here keeps the header from dictating the allocation below.
    if (spng_get_ihdr(ctx.get(), &header) != 0 || !FitsLimits(header.width, header.height)) {
        return std::nullopt;
    }
    std::size_t size = 0;
    if (spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size) != 0) {
        return std::nullopt;
    }
    Image image{static_cast<int>(header.width), static_cast<int>(header.height), std::vector<std::uint8_t>(size)};
    // SPNG_DECODE_TRNS applies the transparency chunk to the alpha channel; without it, pixels
    // that the file marks as transparent would come out opaque.
    if (spng_decode_image(ctx.get(), image.rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0) {
        return std::nullopt;
    }
    return image;
}

std::optional<ImageCodec::Image> ImageCodec::DecodeJpeg(std::span<const std::uint8_t> bytes) {
    TurboJpegHandle handle(tjInitDecompress());
    if (!handle || bytes.empty()) {
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    if (tjDecompressHeader3(handle.get(), bytes.data(), bytes.size(), &width, &height, &subsampling, &colorspace) !=
            0 ||
        !FitsLimits(width, height)) {
        return std::nullopt;
    }
    Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    // Warnings (a truncated stream padded with grey) count as failures; progressive scan bombs are cut off.
    const int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
    // A pitch of 0 tells TurboJPEG that rows are packed without padding, width * 4 bytes each,
    // which matches the buffer size above. JPEG has no alpha, so TurboJPEG fills that byte with
    // 255.
    if (tjDecompress2(handle.get(), bytes.data(), bytes.size(), image.rgba.data(), width, 0, height, TJPF_RGBA,
                      flags) != 0) {
        return std::nullopt;
    }
    return image;
}

std::vector<std::uint8_t> ImageCodec::EncodePng(const Image& image) {
    if (!IsWellFormed(image)) {
        return {};
    }
    SpngContext ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) {
        return {};
    }
    // Must come before encoding: it makes spng collect the output in memory, where
    // spng_get_png_buffer can fetch it.
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr header{};
    header.width = static_cast<std::uint32_t>(image.width);
    header.height = static_cast<std::uint32_t>(image.height);
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    // SPNG_FMT_PNG means the pixels are already in the layout the header describes, so the header
    // must be set first. SPNG_ENCODE_FINALIZE writes the closing chunk that completes the file.
    if (spng_set_ihdr(ctx.get(), &header) != 0 ||
        spng_encode_image(ctx.get(), image.rgba.data(), image.rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0) {
        return {};
    }
    std::size_t length = 0;
    int error = 0;
    // spng hands ownership of this malloc'ed buffer to the caller, so it is released with
    // std::free, separately from the context.
    std::unique_ptr<void, decltype(&std::free)> buffer(spng_get_png_buffer(ctx.get(), &length, &error), &std::free);
    if (!buffer || error != 0) {
        return {};
    }
    const auto* data = static_cast<const std::uint8_t*>(buffer.get());
    return std::vector<std::uint8_t>(data, data + length);
}

bool ImageCodec::WritePng(const std::string& path, const Image& image) {
    const auto png = EncodePng(image);
    if (png.empty()) {
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Flushing before the state is read brings out write errors still hidden in the stream's
    // buffer. A failed open also ends here as false.
    return static_cast<bool>(out.flush());
}

}  // namespace platform
