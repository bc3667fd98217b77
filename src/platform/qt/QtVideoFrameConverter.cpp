/*
 * Converts a video frame to tightly packed RGBA of the same size. ToAv finds the libswscale name
 * of the frame's pixel layout; Convert then maps the frame, gets a context, collects the plane
 * pointers and writes into the caller's vector. The context is kept from one call to the next and
 * freed by the destructor. Each return of false comes before the outputs are touched.
 */
#include "platform/qt/QtVideoFrameConverter.h"

#include <array>
#include <utility>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

namespace platform {

namespace {

// Qt names its packed formats in byte order, as libswscale does.
AVPixelFormat ToAv(QVideoFrameFormat::PixelFormat format) {
    using F = QVideoFrameFormat;
    switch (format) {
        case F::Format_ARGB8888:
        case F::Format_ARGB8888_Premultiplied:
            return AV_PIX_FMT_ARGB;
        case F::Format_XRGB8888:
            return AV_PIX_FMT_0RGB;
        case F::Format_BGRA8888:
        case F::Format_BGRA8888_Premultiplied:
            return AV_PIX_FMT_BGRA;
        case F::Format_BGRX8888:
            return AV_PIX_FMT_BGR0;
        case F::Format_ABGR8888:
            return AV_PIX_FMT_ABGR;
        case F::Format_XBGR8888:
            return AV_PIX_FMT_0BGR;
        case F::Format_RGBA8888:
            return AV_PIX_FMT_RGBA;
        case F::Format_RGBX8888:
            return AV_PIX_FMT_RGB0;
        case F::Format_YUV420P:
        // YV12 is YUV420P with the V plane stored before U; Convert swaps the two to match.
        case F::Format_YV12:
            return AV_PIX_FMT_YUV420P;
        case F::Format_YUV422P:
            return AV_PIX_FMT_YUV422P;
        case F::Format_UYVY:
            return AV_PIX_FMT_UYVY422;
        case F::Format_YUYV:
            return AV_PIX_FMT_YUYV422;
        case F::Format_NV12:
            return AV_PIX_FMT_NV12;
        case F::Format_NV21:
            return AV_PIX_FMT_NV21;
        case F::Format_Y8:
            return AV_PIX_FMT_GRAY8;
        case F::Format_Y16:
            return AV_PIX_FMT_GRAY16LE;
        case F::Format_P010:
            return AV_PIX_FMT_P010LE;
        case F::Format_P016:
            return AV_PIX_FMT_P016LE;
        case F::Format_YUV420P10:
            return AV_PIX_FMT_YUV420P10LE;
        default:
            return AV_PIX_FMT_NONE;
    }
}

}  // namespace

// Freeing null does nothing, so a converter that never ran needs no check.
QtVideoFrameConverter::~QtVideoFrameConverter() { sws_freeContext(context_); }

bool QtVideoFrameConverter::Convert(const QVideoFrame& source, std::vector<std::uint8_t>& rgba, int& width,
                                    int& height) {
    const AVPixelFormat format = ToAv(source.pixelFormat());
    const int w = source.width();
    const int h = source.height();
    if (format == AV_PIX_FMT_NONE || w <= 0 || h <= 0) return false;
    QVideoFrame frame = source;  // shares the buffer; mapping needs a non-const frame
    if (!frame.map(QVideoFrame::ReadOnly)) return false;
    // Reuses the context while size and format stay the same, otherwise frees it and builds
    // another; the result must therefore replace context_. Source and target sizes are equal, so
    // the cheap SWS_POINT suffices.
    context_ = sws_getCachedContext(context_, w, h, format, w, h, AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
    if (context_ == nullptr) {
        // The frame is mapped by now, so this early exit has to unmap it as well.
        frame.unmap();
        return false;
    }
    std::array<const std::uint8_t*, 4> planes{};
    std::array<int, 4> strides{};
    // Entries without a plane stay null and 0: a packed format fills one, NV12 two and YUV420P
    // three.
    for (int plane = 0; plane < frame.planeCount() && plane < 4; ++plane) {
        planes[plane] = frame.bits(plane);
        strides[plane] = frame.bytesPerLine(plane);
    }
    if (source.pixelFormat() == QVideoFrameFormat::Format_YV12) {
        std::swap(planes[1], planes[2]);
        std::swap(strides[1], strides[2]);
    }
    // Resized only once nothing can return false any more; a vector reused for frames of the same
    // size does not allocate again.
    rgba.resize(static_cast<std::size_t>(w) * h * 4);
    // Written from the last row up, so the picture comes out bottom row first.
    std::uint8_t* const target[4] = {rgba.data() + static_cast<std::size_t>(h - 1) * w * 4, nullptr, nullptr, nullptr};
    // The negative stride walks backwards: at 4 x 3 pixels a row has 16 bytes, writing starts at
    // byte 32, and source rows 0, 1 and 2 land at 32, 16 and 0.
    const int targetStrides[4] = {-w * 4, 0, 0, 0};
    sws_scale(context_, planes.data(), strides.data(), 0, h, target, targetStrides);
    frame.unmap();
    width = w;
    height = h;
    return true;
}

}  // namespace platform
