/*
 * Checks that ImageCodec turns PNG and JPEG bytes into RGBA pixels, gives no picture for damaged
 * or oversized input, and refuses to encode or write malformed images. The helpers build valid
 * pictures in memory and then cut, flip or rewrite chosen bytes, so every bad input comes from a
 * known good one or from literal bytes. No sample files are needed, and the one test that touches
 * the disk works in its own temporary directory.
 */
#include "platform/engine/ImageCodec.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

using platform::ImageCodec;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The red and alpha values alternate, while green follows x and blue follows y, so swapped
// channels, lost alpha or flipped rows change the result. Multiples of 20 fit a byte up to index
// 12 and wrap after it: 13 * 20 = 260 becomes 4.
ImageCodec::Image Checker(int width, int height) {
    ImageCodec::Image image{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool dark = (x + y) % 2 == 0;
            image.rgba.insert(image.rgba.end(), {std::uint8_t(dark ? 10 : 240), std::uint8_t(x * 20),
                                                 std::uint8_t(y * 20), std::uint8_t(dark ? 255 : 128)});
        }
    }
    return image;
}

Bytes Jpeg(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Bytes rgb;
    for (int i = 0; i < width * height; ++i) {
        rgb.insert(rgb.end(), {r, g, b});
    }
    tjhandle handle = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // With out null, TurboJPEG allocates the buffer itself, so it must go back through tjFree once
    // copied. Pitch 0 means tightly packed rows. Full chroma resolution and quality 95 keep the
    // decoded colour close to the input.
    tjCompress2(handle, rgb.data(), width, 0, height, TJPF_RGB, &out, &size, TJSAMP_444, 95, 0);
    Bytes bytes(out, out + size);
    tjFree(out);
    tjDestroy(handle);
    return bytes;
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) {
            // The bracket is all ones when the lowest bit is set and zero otherwise, so the
            // polynomial is applied without a branch. This is the checksum that PNG chunks carry.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// Overwrites in place and never grows the vector, so at + width must lie within it. Example: 5000
// is 0x1388, so width 2 stores 0x13 and then 0x88.
void PutBigEndian(Bytes& bytes, std::size_t at, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) {
        bytes[at + i] = std::uint8_t(value >> (8 * (width - 1 - i)));
    }
}

// Rewrites the size in the IHDR chunk with a valid checksum, so only the size limit can refuse it.
Bytes PngDeclaring(std::uint32_t width, std::uint32_t height) {
    Bytes png = ImageCodec::EncodePng(Checker(2, 2));
    // The 8-byte signature, the chunk length (4) and the chunk type (4) put the width at 16 and
    // the height at 20.
    PutBigEndian(png, 16, width, 4);
    PutBigEndian(png, 20, height, 4);
    // The checksum covers the type and the 13 data bytes, 12 to 28, and is stored at 29. It must
    // be computed after both sizes are written.
    PutBigEndian(png, 29, Crc32(png.data() + 12, 17), 4);
    return png;
}

Bytes JpegDeclaring(std::uint16_t width, std::uint16_t height) {
    Bytes jpeg = Jpeg(8, 8, 1, 2, 3);
    // Starts behind the two-byte start marker. The bound keeps i + 8, the last byte written below,
    // inside the data.
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {  // baseline frame header: length, precision, height, width
            PutBigEndian(jpeg, i + 5, height, 2);
            PutBigEndian(jpeg, i + 7, width, 2);
            break;
        }
    }
    return jpeg;
}

// Works on a copy, so one good picture can serve several cases. The minimum stops resize from
// padding with zeros when keep exceeds the length.
Bytes Truncated(Bytes bytes, std::size_t keep) {
    bytes.resize(std::min(keep, bytes.size()));
    return bytes;
}

// XOR with a non-zero value changes every byte it touches, here each seventh one from the given
// offset.
Bytes Flipped(Bytes bytes, std::size_t from) {
    for (std::size_t i = from; i < bytes.size(); i += 7) {
        bytes[i] ^= 0x5A;
    }
    return bytes;
}

}  // namespace

// PNG is lossless, so the pixels must match exactly. Unequal sides reveal a swapped width and
// height.
TEST(ImageCodecTest, PngRoundTripKeepsEveryPixelTopRowFirst) {
    const auto source = Checker(5, 3);
    const auto decoded = ImageCodec::Decode(ImageCodec::EncodePng(source));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->width, 5);
    EXPECT_EQ(decoded->height, 3);
    EXPECT_EQ(decoded->rgba, source.rgba);
}

TEST(ImageCodecTest, JpegDecodesToOpaqueRgba) {
    const auto decoded = ImageCodec::Decode(Jpeg(16, 8, 200, 40, 90));
    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->width, 16);
    ASSERT_EQ(decoded->height, 8);
    ASSERT_EQ(decoded->rgba.size(), 16u * 8u * 4u);
    // JPEG is lossy, hence the tolerance of 3 on colours. It stores no alpha, so the decoder has
    // to fill in exactly 255.
    for (std::size_t i = 0; i < decoded->rgba.size(); i += 4) {
        EXPECT_NEAR(decoded->rgba[i], 200, 3);
        EXPECT_NEAR(decoded->rgba[i + 1], 40, 3);
        EXPECT_NEAR(decoded->rgba[i + 2], 90, 3);
        EXPECT_EQ(decoded->rgba[i + 3], 255);
    }
}

TEST(ImageCodecTest, BadBytesGiveNoPicture) {
    const Bytes png = ImageCodec::EncodePng(Checker(40, 40));
    const Bytes jpeg = Jpeg(40, 40, 10, 20, 30);
    // The undamaged pictures must decode first; otherwise the refusals below would prove nothing.
    ASSERT_TRUE(ImageCodec::Decode(png).has_value());
    ASSERT_TRUE(ImageCodec::Decode(jpeg).has_value());
    struct Case {
        const char* id;
        Bytes bytes;
    };
    // 33 bytes are the signature and the complete IHDR chunk (8 + 4 + 4 + 13 + 4). Offset 41 also
    // passes the length and type of the following chunk, so the flips begin in its data.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"png signature only", Truncated(png, 8)},
        {"png header only", Truncated(png, 33)},
        {"png cut in its data", Truncated(png, png.size() / 2)},
        {"png with damaged data", Flipped(png, 41)},
        {"png declaring 100000 x 100000", PngDeclaring(100000, 100000)},
        {"png declaring 5000 x 5000 (over the pixel cap)", PngDeclaring(5000, 5000)},
        {"png declaring 0 x 7", PngDeclaring(0, 7)},
        {"jpeg marker only", Truncated(jpeg, 3)},
        {"jpeg cut in its header", Truncated(jpeg, 40)},
        {"jpeg cut in its scan", Truncated(jpeg, jpeg.size() / 2)},
        {"jpeg with damaged scan", Flipped(jpeg, jpeg.size() / 2)},
        {"jpeg declaring 60000 x 60000", JpegDeclaring(60000, 60000)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ImageCodec::Decode(c.bytes).has_value()) << c.id;
    }
}

TEST(ImageCodecTest, MalformedImagesAreNotWritten) {
    // A 4 x 4 picture needs 64 bytes of RGBA, not 10.
    const ImageCodec::Image wrongSize{4, 4, Bytes(10)};
    const ImageCodec::Image empty{};
    EXPECT_TRUE(ImageCodec::EncodePng(wrongSize).empty());
    EXPECT_TRUE(ImageCodec::EncodePng(empty).empty());

    // The process id keeps test processes running at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("codec-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = (dir / "shot.png").string();
    EXPECT_FALSE(ImageCodec::WritePng(file, wrongSize));
    // A parent directory that does not exist makes the write report false.
    EXPECT_FALSE(ImageCodec::WritePng((dir / "missing" / "shot.png").string(), Checker(2, 2)));
    ASSERT_TRUE(ImageCodec::WritePng(file, Checker(2, 2)));
    std::ifstream in(file, std::ios::binary);
    const Bytes written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(ImageCodec::Decode(written)->rgba, Checker(2, 2).rgba);
    std::filesystem::remove_all(dir);
}
