/*
 * Checks what LoadImage does to a texture that already has a size and pixels. A PNG that decodes
 * replaces both, turns the rows bottom first and changes the version; bytes that do not decode
 * return false and change nothing.
 */
#include <gtest/gtest.h>

#include "platform/engine/ImageCodec.h"
#include "platform/engine/Texture2D.h"

using namespace platform;

TEST(Texture2DLoadImageTest, TakesThePicturesSizeWithItsBottomRowFirst) {
    // 1 x 2, top row first: red over blue.
    const auto png = ImageCodec::EncodePng({1, 2, {255, 0, 0, 255, 0, 0, 255, 255}});
    Texture2D texture(4, 4);
    // The version is compared only for being different, so no particular step is required.
    const auto version = texture.version();
    ASSERT_TRUE(texture.LoadImage(png));
    EXPECT_EQ(texture.width(), 1);
    EXPECT_EQ(texture.height(), 2);
    EXPECT_EQ(texture.GetPixel(0, 0), Color32(0, 0, 255, 255)) << "(0, 0) is the lower left";
    EXPECT_EQ(texture.GetPixel(0, 1), Color32(255, 0, 0, 255));
    EXPECT_NE(texture.version(), version);
}

TEST(Texture2DLoadImageTest, BytesThatDoNotDecodeLeaveTheTextureAsItIs) {
    auto png = ImageCodec::EncodePng({1, 1, {1, 2, 3, 4}});
    // Half a PNG still begins with a valid signature, so decoding fails later than it does for the
    // plain text or the empty input.
    const std::vector<std::uint8_t> truncated(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    const std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    for (const auto& bytes : {truncated, text, std::vector<std::uint8_t>{}}) {
        Texture2D texture(2, 3);
        texture.SetPixel(1, 1, Color32(9, 9, 9, 9));
        const auto version = texture.version();
        EXPECT_FALSE(texture.LoadImage(bytes));
        EXPECT_EQ(texture.width(), 2);
        EXPECT_EQ(texture.height(), 3);
        EXPECT_EQ(texture.GetPixel(1, 1), Color32(9, 9, 9, 9));
        EXPECT_EQ(texture.version(), version);
    }
}
