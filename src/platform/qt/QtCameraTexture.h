#pragma once

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>

#include "platform/qt/QtVideoSinkTexture.h"

namespace platform {

// A camera of the system, in the format of its own that comes nearest the requested size and frame rate.
class QtCameraTexture final : public QtVideoSinkTexture {
  public:
    QtCameraTexture(const QCameraDevice& device, int width, int height, int fps);
    ~QtCameraTexture() override;

    // The format nearest in pixel count, then in frame rate; an empty format when the device lists none.
    static QCameraFormat NearestFormat(const QCameraDevice& device, int width, int height, int fps);

  protected:
    void OnPlay() override { camera_.start(); }
    void OnStop() override { camera_.stop(); }

  private:
    QCamera camera_;
    QMediaCaptureSession session_;
};

}  // namespace platform
