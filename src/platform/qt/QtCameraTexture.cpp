/*
 * Connects a camera through a capture session to the base class's video sink, after choosing the
 * camera format closest to the requested size and rate.
 */
#include "platform/qt/QtCameraTexture.h"

#include <cmath>
#include <limits>

#include "platform/core/EngineLog.h"

namespace platform {

QtCameraTexture::QtCameraTexture(const QCameraDevice& device, int width, int height, int fps)
    : QtVideoSinkTexture(fps), camera_(device) {
    const QCameraFormat format = NearestFormat(device, width, height, fps);
    // A device that lists no formats gives a null one, and the camera keeps its default.
    if (!format.isNull()) camera_.setCameraFormat(format);
    session_.setCamera(&camera_);
    session_.setVideoSink(&sink());
    const std::string name = device.description().toStdString();
    QObject::connect(&camera_, &QCamera::errorOccurred, [name](QCamera::Error, const QString& message) {
        EngineLog::Warning("Camera: \"" + name + "\" fails: " + message.toStdString());
    });
}

// Stops the camera while the session and the sink still exist.
QtCameraTexture::~QtCameraTexture() { camera_.stop(); }

QCameraFormat QtCameraTexture::NearestFormat(const QCameraDevice& device, int width, int height, int fps) {
    QCameraFormat best;
    double bestScore = std::numeric_limits<double>::max();
    for (const QCameraFormat& format : device.videoFormats()) {
        const QSize size = format.resolution();
        // The logarithm rates double and half the pixels as equally far off; the lower bound of 1
        // avoids a zero in it.
        const double pixels = std::abs(std::log(std::max(1.0, double(size.width()) * size.height()) /
                                                std::max(1.0, double(width) * height)));
        const double rate = std::abs(format.maxFrameRate() - fps) / std::max(fps, 1);
        // Size outweighs rate: four times the pixels costs about 13.9, 15 fps instead of 30 costs
        // 0.5.
        const double score = pixels * 10 + rate;
        if (score < bestScore) {
            bestScore = score;
            best = format;
        }
    }
    return best;
}

}  // namespace platform
