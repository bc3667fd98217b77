/*
 * Runs a synthetic camera stream from a clock the test owns, so the due frame is set by assigning
 * a number, not by waiting. One test takes a stream from stopped through playing and back to
 * stopped, and compares its texture with what the static Render paints for the same frame number.
 * The other skips the stream and checks Render's pixels against a table of positions.
 */
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/services/SyntheticCameraDevices.h"
#include "platform/services/SyntheticCameraTexture.h"

using namespace platform;

TEST(SyntheticCameraTest, ShowsThePlaceholderUntilPlayedThenAFrameForEachTickOfItsRate) {
    double now = 0.0;
    // The lambda reads now by reference, so each later change to it is the time the stream sees at
    // its next Update.
    SyntheticCameraDevices devices([&now] { return now; });
    ASSERT_EQ(devices.DeviceNames(), std::vector<std::string>{SyntheticCameraDevices::kDeviceName});
    EXPECT_THROW(devices.Open("Webcam", 640, 480, 30), ArgumentException);
    auto stream = devices.Open(SyntheticCameraDevices::kDeviceName, 1280, 720, 30);
    auto& synthetic = dynamic_cast<SyntheticCameraTexture&>(*stream);

    stream->Update();
    EXPECT_EQ(stream->Width(), ICameraTexture::kPlaceholderSize);  // stopped: no frame
    stream->Play();
    stream->Update();
    EXPECT_EQ(stream->Width(), SyntheticCameraTexture::kWidth);
    EXPECT_EQ(stream->Height(), SyntheticCameraTexture::kHeight);
    EXPECT_EQ(stream->RequestedFps(), 30);
    EXPECT_EQ(synthetic.FrameNumber(), 0);

    // Thirty steps of 1/30 s add up to a little less than 1: frame 30 all the same.
    const std::vector<std::uint8_t> first = stream->Texture()->pixels();
    const auto version = stream->Texture()->version();
    stream->Update();
    EXPECT_EQ(stream->Texture()->version(), version);  // the same frame is not delivered twice
    for (int i = 0; i < 30; ++i) now += 1.0 / 30.0;
    stream->Update();
    EXPECT_EQ(synthetic.FrameNumber(), 30);
    EXPECT_NE(stream->Texture()->pixels(), first);

    // Each frame's picture depends on its number alone.
    std::vector<std::uint8_t> again;
    SyntheticCameraTexture::Render(30, again);
    EXPECT_EQ(again, stream->Texture()->pixels());
    SyntheticCameraTexture::Render(0, again);
    EXPECT_EQ(again, first);

    stream->Stop();
    // A whole second passes after Stop, enough for 30 more frames at this rate, yet the number
    // must stay at 30.
    now += 1.0;
    stream->Update();
    EXPECT_EQ(synthetic.FrameNumber(), 30);
}

TEST(SyntheticCameraTest, BandsAreEightyPixelsWideLeanOneColumnEachTwoRowsAndMoveEightPixelsAFrame) {
    struct Case {
        std::int64_t frame;
        int x, y;  // from the top left
        int band;
    };
    // The expected band is (x + y / 2 + 8 * frame) / 80, in whole numbers, modulo the 6 colours.
    // Frame 1 at 71,2 gives 71 + 1 + 8 = 80, so band 1; frame 90 at 0,0 gives 720 / 80 = 9, which
    // wraps to band 3.
    const Case cases[] = {
        {0, 0, 0, 0},  {0, 79, 0, 0},  {0, 80, 0, 1},  {0, 79, 1, 0},   {0, 79, 2, 1},
        {0, 78, 2, 0}, {0, 639, 0, 1}, {0, 0, 479, 2}, {0, 41, 479, 3}, {1, 71, 0, 0},
        {1, 72, 0, 1}, {1, 72, 3, 1},  {1, 71, 2, 1},  {12, 0, 0, 1},   {90, 0, 0, 3},
    };
    const Color32 bands[] = {{200, 60, 60},  {220, 170, 50}, {70, 170, 80},
                             {50, 160, 190}, {60, 80, 200},  {170, 70, 180}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> rgba;
        SyntheticCameraTexture::Render(c.frame, rgba);
        const Texture2D picture(SyntheticCameraTexture::kWidth, SyntheticCameraTexture::kHeight, rgba);
        // The table counts rows from the top and GetPixel from the bottom, so y 0 reads row
        // kHeight - 1.
        const Color32 pixel = picture.GetPixel(c.x, SyntheticCameraTexture::kHeight - 1 - c.y);
        const Color32 expected = bands[c.band];
        EXPECT_TRUE(pixel.r == expected.r && pixel.g == expected.g && pixel.b == expected.b && pixel.a == 255)
            << "frame " << c.frame << " at " << c.x << "," << c.y << ": " << int(pixel.r) << "," << int(pixel.g) << ","
            << int(pixel.b) << " is not band " << c.band;
    }
}
