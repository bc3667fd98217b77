/*
 * Moves camera pictures from the thread that delivers them to the frame loop by swapping buffers.
 * Take converts into one buffer under its own lock and swaps the result in as the newest; Update
 * swaps that out and passes it to Deliver. The lock they share covers only swaps and sizes, so
 * Update never waits for a conversion.
 */
#include "platform/qt/QtVideoSinkTexture.h"

#include "platform/core/EngineLog.h"

namespace platform {

namespace {

int Degrees(QVideoFrame::RotationAngle angle) {
    switch (angle) {
        case QVideoFrame::Rotation90:
            return 90;
        case QVideoFrame::Rotation180:
            return 180;
        case QVideoFrame::Rotation270:
            return 270;
        case QVideoFrame::Rotation0:
            break;
    }
    return 0;
}

}  // namespace

QtVideoSinkTexture::QtVideoSinkTexture(int requestedFps) : CameraTextureBase(requestedFps) {
    // Direct: the conversion runs on the thread that delivers, never in the frame loop's queue.
    connection_ = QObject::connect(
        sink_.get(), &QVideoSink::videoFrameChanged, sink_.get(),
        [slot = slot_](const QVideoFrame& frame) { slot->Take(frame); }, Qt::DirectConnection);
}

QtVideoSinkTexture::~QtVideoSinkTexture() { QObject::disconnect(connection_); }

void QtVideoSinkTexture::Slot::Take(const QVideoFrame& frame) {
    if (!frame.isValid()) return;
    std::lock_guard converting_guard(convertLock);
    int w = 0;
    int h = 0;
    if (!converter.Convert(frame, converting, w, h)) {
        if (!reportedFormat.exchange(true)) {
            EngineLog::Warning("Camera: frames of pixel format " + std::to_string(frame.pixelFormat()) +
                               " cannot be shown");
        }
        return;
    }
    rotation = Degrees(frame.rotationAngle());
    std::lock_guard guard(lock);
    ready.swap(converting);
    width = w;
    height = h;
    fresh = true;
}

void QtVideoSinkTexture::Update() {
    int w = 0;
    int h = 0;
    {
        std::lock_guard guard(slot_->lock);
        // Without a new frame the texture keeps its last picture.
        if (!slot_->fresh) return;
        slot_->fresh = false;
        spare_.swap(slot_->ready);
        w = slot_->width;
        h = slot_->height;
    }
    SetRotationAngle(slot_->rotation);
    Deliver(w, h, spare_);
}

}  // namespace platform
