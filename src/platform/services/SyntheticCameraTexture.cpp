/*
 * Draws a test picture of slanted colour bands with the frame number in the middle, as a function
 * of the frame number alone. Update derives that number from the clock, and when it has changed
 * renders into a reused buffer and delivers the result. Pixels are four bytes each and rows are
 * stored bottom first, so the drawing code counts y from the top and converts it to a row in
 * memory. The bands have to be painted before the number, since they cover the whole picture and
 * set its alpha.
 */
#include "platform/services/SyntheticCameraTexture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

namespace platform {

namespace {

constexpr int kBandWidth = 80;
// A tenth of a band, so the colours move on by one band in 10 frames and the pattern repeats after
// 60.
constexpr int kPixelsPerFrame = 8;
constexpr std::array<std::array<std::uint8_t, 3>, 6> kBands = {
    {{200, 60, 60}, {220, 170, 50}, {70, 170, 80}, {50, 160, 190}, {60, 80, 200}, {170, 70, 180}}};

// Digits 0-9 on a 3 x 5 grid, one row per three bits, top row first.
constexpr std::array<std::array<std::uint8_t, 5>, 10> kDigits = {{{7, 5, 5, 5, 7},
                                                                   {2, 6, 2, 2, 7},
                                                                   {7, 1, 7, 4, 7},
                                                                   {7, 1, 7, 1, 7},
                                                                   {5, 5, 7, 1, 1},
                                                                   {7, 4, 7, 1, 7},
                                                                   {7, 4, 7, 5, 7},
                                                                   {7, 1, 1, 1, 1},
                                                                   {7, 5, 7, 5, 7},
                                                                   {7, 5, 7, 1, 7}}};
constexpr int kCell = 12;

void Fill(std::vector<std::uint8_t>& rgba, int left, int top, int width, int height, std::uint8_t grey) {
    const int w = SyntheticCameraTexture::kWidth;
    const int h = SyntheticCameraTexture::kHeight;
    // Clipped to the picture on all sides, so a box reaching past an edge is cut off instead of
    // writing outside the buffer.
    for (int y = std::max(top, 0); y < std::min(top + height, h); ++y) {
        std::uint8_t* row = rgba.data() + static_cast<std::size_t>(h - 1 - y) * w * 4;
        for (int x = std::max(left, 0); x < std::min(left + width, w); ++x) {
            // Alpha is left alone; FillBands has already set it to 255.
            row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = grey;
        }
    }
}

// One row of the bands, the row's own shift added to every column.
void FillBands(std::uint8_t* row, std::int64_t offset) {
    int x = 0;
    while (x < SyntheticCameraTexture::kWidth) {
        const std::int64_t position = x + offset;
        const auto& colour = kBands[static_cast<std::size_t>((position / kBandWidth) % std::ssize(kBands))];
        // Each pass paints up to the end of the current band. With offset 200, x = 0 is at
        // position 200, 40 pixels into band 2, so the first piece ends at x = 40 and band 3 starts
        // there.
        const int end = static_cast<int>(
            std::min<std::int64_t>(SyntheticCameraTexture::kWidth, x + kBandWidth - position % kBandWidth));
        for (; x < end; ++x) {
            row[x * 4] = colour[0];
            row[x * 4 + 1] = colour[1];
            row[x * 4 + 2] = colour[2];
            row[x * 4 + 3] = 255;
        }
    }
}

// Centred, so that a view that crops the picture to fill itself still shows it.
void DrawNumber(std::vector<std::uint8_t>& rgba, std::int64_t frame) {
    const std::string digits = std::to_string(frame);
    // Three cells of digit and one of gap.
    const int advance = 4 * kCell;
    const int boxWidth = static_cast<int>(digits.size()) * advance + kCell;
    // Five cells of digit with a border of one cell above and below. For "12" the box is 2 * 48 +
    // 12 = 108 wide and 84 high.
    const int boxHeight = 7 * kCell;
    // The left edge of the first digit, one cell inside the box; the Fill below steps back by that
    // cell.
    const int left = (SyntheticCameraTexture::kWidth - boxWidth) / 2 + kCell;
    const int top = (SyntheticCameraTexture::kHeight - boxHeight) / 2 + kCell;
    Fill(rgba, left - kCell, top - kCell, boxWidth, boxHeight, 0);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const auto& glyph = kDigits[static_cast<std::size_t>(digits[i] - '0')];
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 3; ++column) {
                // The highest of the three bits is the left column: 6, binary 110, lights the left
                // and middle cells.
                if ((glyph[row] >> (2 - column)) & 1) {
                    Fill(rgba, left + static_cast<int>(i) * advance + column * kCell, top + row * kCell, kCell,
                         kCell, 255);
                }
            }
        }
    }
}

}  // namespace

SyntheticCameraTexture::SyntheticCameraTexture(std::function<double()> clock, int requestedFps)
    : CameraTextureBase(requestedFps), clock_(std::move(clock)) {}

void SyntheticCameraTexture::Update() {
    if (!IsPlaying()) return;
    // At least 1, because with 0 the frame number would stay at 0 and the picture would stand
    // still.
    const int fps = std::max(RequestedFps(), 1);
    // The small allowance keeps frame n at n / fps although the clock adds up 1/30 steps.
    const auto frame = static_cast<std::int64_t>(std::floor(clock_() * fps + 1e-6));
    // Several updates within one frame deliver it once. The number comes from the clock, so after
    // a slow stretch the frames in between are left out, not made up for.
    if (frame == frame_) return;
    frame_ = frame;
    Render(frame, buffer_);
    Deliver(kWidth, kHeight, buffer_);
}

// Bands run across the row in whole pieces, and each pair of rows is the same.
void SyntheticCameraTexture::Render(std::int64_t frame, std::vector<std::uint8_t>& rgba) {
    const std::size_t rowBytes = static_cast<std::size_t>(kWidth) * 4;
    rgba.resize(rowBytes * kHeight);
    const std::int64_t shift = frame * kPixelsPerFrame;
    for (int y = 0; y < kHeight; ++y) {
        std::uint8_t* row = rgba.data() + static_cast<std::size_t>(kHeight - 1 - y) * rowBytes;
        if (y % 2 == 1) {
            // Rows are stored bottom first, so the row above lies one row further on in memory. It
            // is already painted because y goes upwards from 0, an even row.
            std::memcpy(row, row + rowBytes, rowBytes);  // the row above, y - 1
        } else {
            // One pixel more for every two rows gives the bands their slant: in frame 3 the shift
            // is 24, so row 10 starts at offset 29.
            FillBands(row, y / 2 + shift);
        }
    }
    // Held at 0 or more because DrawNumber turns each character into a digit index, and a minus
    // sign has no glyph.
    DrawNumber(rgba, std::max<std::int64_t>(frame, 0));
}

}  // namespace platform
