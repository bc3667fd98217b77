/*
 * Feeds hand-made video frames into the sink behind a QtVideoSinkTexture and checks the picture
 * that comes out. Each round has three steps in a fixed order: Feed hands over a frame, Converted
 * waits until it has been processed, and Update makes the result visible on the main thread. Until
 * Update runs, size and rotation still describe the earlier picture, and the tests check that gap
 * as well. The frames are red over blue, so a flipped picture, swapped channels or a wrong row
 * stride shows up as a wrong colour at a few sampled pixels.
 */
#include "platform/qt/QtVideoSinkTexture.h"

#include <gtest/gtest.h>

#include <QVideoFrame>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "platform/qt/QtTestApplication.h"
#include "support/LogCapture.h"

using namespace platform;

namespace {

using Format = QVideoFrameFormat::PixelFormat;

// A stream the test feeds itself, on the main thread, where Qt's GStreamer backend feeds the sink too.
class FedTexture final : public QtVideoSinkTexture {
  public:
    FedTexture() : QtVideoSinkTexture(30) {}
    void Feed(const QVideoFrame& frame) { sink().setVideoFrame(frame); }
    // True means that the waiting is over, not that there is a picture: it is also expected for a
    // format that cannot be converted. The limit keeps a stuck conversion from hanging the run.
    bool Converted() { return WaitForConversion(std::chrono::seconds(5)); }
};

struct Rgb {
    int r, g, b;
};
struct Yuv {
    std::uint8_t y, u, v;
};
// Video range, as decoders deliver them.
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
// Pure red and blue by BT.601 in video range, rounded to whole numbers: red has Y = 16 + 65.5 =
// 81.5, stored as 81. The rounding is one reason why the colours are compared with a tolerance.
constexpr Yuv kRedYuv{81, 90, 240};
constexpr Yuv kBlueYuv{41, 240, 110};

// Red in the upper half of the picture, blue in the lower, in the layout of the decoder's format.
QVideoFrame RedOverBlue(Format format, int width, int height) {
    QVideoFrame frame(QVideoFrameFormat(QSize(width, height), format));
    // The planes can be reached only while the frame is mapped. ASSERT_TRUE cannot be used here,
    // since it needs a function that returns void.
    EXPECT_TRUE(frame.map(QVideoFrame::WriteOnly));
    for (int y = 0; y < height; ++y) {
        const bool top = y < height / 2;
        const Yuv yuv = top ? kRedYuv : kBlueYuv;
        const Rgb rgb = top ? kRed : kBlue;
        // Rows may be padded, so the step from one to the next is bytesPerLine and not the width
        // times the pixel size.
        std::uint8_t* row = frame.bits(0) + y * frame.bytesPerLine(0);
        for (int x = 0; x < width; ++x) {
            switch (format) {
                case Format::Format_BGRA8888: {
                    const std::array<std::uint8_t, 4> bgra{std::uint8_t(rgb.b), std::uint8_t(rgb.g),
                                                           std::uint8_t(rgb.r), 255};
                    std::copy(bgra.begin(), bgra.end(), row + x * 4);
                    break;
                }
                case Format::Format_NV12:
                    row[x] = yuv.y;
                    // In 4:2:0 one chroma sample serves a block of 2 x 2 pixels, so it is written
                    // only at the block's first pixel.
                    if (y % 2 == 0 && x % 2 == 0) {
                        // The second plane has half the rows, with U and V side by side. As x is
                        // even, it is also the byte offset of the pair: pixel (6, 4) goes to row
                        // 2, bytes 6 and 7.
                        std::uint8_t* uv = frame.bits(1) + y / 2 * frame.bytesPerLine(1) + x;
                        uv[0] = yuv.u;
                        uv[1] = yuv.v;
                    }
                    break;
                // Any format without a case of its own lands here, so a new layout needs its own
                // case; one with V before U would come out in wrong colours.
                default:  // planar 4:2:0, V after U
                    row[x] = yuv.y;
                    if (y % 2 == 0 && x % 2 == 0) {
                        frame.bits(1)[y / 2 * frame.bytesPerLine(1) + x / 2] = yuv.u;
                        frame.bits(2)[y / 2 * frame.bytesPerLine(2) + x / 2] = yuv.v;
                    }
                    break;
            }
        }
    }
    // A frame still mapped for writing cannot be mapped again for reading, so this has to come
    // before it is fed.
    frame.unmap();
    return frame;
}

// Allows 8 steps per channel for the way through YUV and back, while alpha must be exactly opaque.
// The casts make the channels print as numbers.
void ExpectColour(const Texture2D& texture, int x, int y, Rgb expected) {
    const Color32 c = texture.GetPixel(x, y);
    EXPECT_LE(std::abs(c.r - expected.r), 8) << x << "," << y << ": " << int(c.r) << "," << int(c.g) << "," << int(c.b);
    EXPECT_LE(std::abs(c.g - expected.g), 8) << x << "," << y << ": " << int(c.r) << "," << int(c.g) << "," << int(c.b);
    EXPECT_LE(std::abs(c.b - expected.b), 8) << x << "," << y << ": " << int(c.r) << "," << int(c.g) << "," << int(c.b);
    EXPECT_EQ(c.a, 255);
}

class QtVideoSinkTextureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::QtTestApplication::Ensure()) << "Qt tests need an X display (xvfb-run)";
    }
};

}  // namespace

TEST_F(QtVideoSinkTextureTest, DecodedFramesReachThePictureUprightInTheirColours) {
    for (const Format format : {Format::Format_YUV420P, Format::Format_NV12, Format::Format_BGRA8888}) {
        SCOPED_TRACE(QVideoFrameFormat::pixelFormatToString(format).toStdString());
        // A new stream for each format, so that the check for the placeholder's size starts from
        // an untouched texture.
        FedTexture stream;
        stream.Feed(RedOverBlue(format, 64, 32));
        ASSERT_TRUE(stream.Converted());
        EXPECT_EQ(stream.Width(), ICameraTexture::kPlaceholderSize) << "the picture changes on the main thread only";
        stream.Update();
        ASSERT_EQ(stream.Width(), 64);
        ASSERT_EQ(stream.Height(), 32);
        // The picture keeps its bottom row first: the upper half of the frame is the upper half of the texture.
        const Texture2D& picture = *stream.Texture();
        // The first and last columns reveal a wrong stride. Rows 15 and 16, where the colours
        // meet, are left out because chroma scaling may blend them.
        for (const int x : {0, 63}) {
            ExpectColour(picture, x, 31, kRed);
            ExpectColour(picture, x, 17, kRed);
            ExpectColour(picture, x, 14, kBlue);
            ExpectColour(picture, x, 0, kBlue);
        }
    }
}

TEST_F(QtVideoSinkTextureTest, OnlyTheNewestFrameShowsWithItsRotationAndAnUpdateWithoutOneChangesNothing) {
    FedTexture stream;
    stream.Feed(RedOverBlue(Format::Format_YUV420P, 64, 32));
    // The second frame has another size, which tells whose picture is shown. It arrives before any
    // Update, so the first must never appear.
    QVideoFrame turned = RedOverBlue(Format::Format_YUV420P, 32, 48);
    turned.setRotationAngle(QVideoFrame::Rotation90);
    stream.Feed(turned);
    ASSERT_TRUE(stream.Converted());
    EXPECT_EQ(stream.VideoRotationAngle(), 0) << "the angle goes with its picture";
    stream.Update();
    // The size stays 32 x 48: the angle is only reported, and the pixels are not turned.
    EXPECT_EQ(stream.Width(), 32);
    EXPECT_EQ(stream.Height(), 48);
    EXPECT_EQ(stream.VideoRotationAngle(), 90);
    // An unchanged version tells users of the texture that there is nothing new to take over.
    const auto version = stream.Texture()->version();
    stream.Update();
    EXPECT_EQ(stream.Texture()->version(), version);
}

TEST_F(QtVideoSinkTextureTest, FramesOfAFormatWithoutAConversionLeaveThePlaceholderAndSaySoOnce) {
    FedTexture stream;
    // Each frame goes through the whole cycle, so a warning given per frame would be counted three
    // times.
    for (int i = 0; i < 3; ++i) {
        stream.Feed(QVideoFrame(QVideoFrameFormat(QSize(8, 8), Format::Format_AYUV)));
        ASSERT_TRUE(stream.Converted());
        stream.Update();
    }
    EXPECT_EQ(stream.Width(), ICameraTexture::kPlaceholderSize);
    const auto warnings = testsupport::LogCapture::Current().Messages(LogLevel::Warning);
    // Counts every captured warning, so an unrelated one would fail the test too.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("cannot be shown"), std::string::npos) << warnings[0];
}
