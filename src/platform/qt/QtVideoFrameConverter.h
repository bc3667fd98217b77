#pragma once

#include <QVideoFrame>
#include <cstdint>
#include <vector>

struct SwsContext;

namespace platform {

// Turns video frames into RGBA pictures, bottom row first, with libswscale: a frame is mapped and converted in one
// pass, many times faster than through a QImage. One converter serves one stream; not shared between threads.
class QtVideoFrameConverter {
  public:
    QtVideoFrameConverter() = default;
    ~QtVideoFrameConverter();
    QtVideoFrameConverter(const QtVideoFrameConverter&) = delete;
    QtVideoFrameConverter& operator=(const QtVideoFrameConverter&) = delete;

    // False, leaving rgba as it was, for a frame that cannot be mapped or has a format without a conversion.
    bool Convert(const QVideoFrame& frame, std::vector<std::uint8_t>& rgba, int& width, int& height);

  private:
    SwsContext* context_ = nullptr;
};

}  // namespace platform
