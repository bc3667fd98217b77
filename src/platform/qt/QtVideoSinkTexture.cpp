/*
 * Carries video frames from the sink to the texture in three steps: the sink's signal leaves the
 * newest frame in the slot, the worker converts it with the lock released, and Update swaps the
 * finished picture out for the base class to deliver. The slot's lock guards what the threads
 * exchange, and its condition variable wakes both the worker and anyone in WaitForConversion.
 */
#include "platform/qt/QtVideoSinkTexture.h"

#include <utility>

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

// Both lambdas hold the slot by shared pointer, so neither depends on this object's address. The
// worker is the last member initialised, so the slot exists before its thread starts.
QtVideoSinkTexture::QtVideoSinkTexture(int requestedFps)
    : CameraTextureBase(requestedFps), worker_([slot = slot_](std::stop_token stop) { slot->Convert(stop); }) {
    // Direct: the hand-over is cheap wherever the sink delivers, and never waits in the frame loop's queue.
    connection_ = QObject::connect(
        sink_.get(), &QVideoSink::videoFrameChanged, sink_.get(),
        [slot = slot_](const QVideoFrame& frame) { slot->HandOver(frame); }, Qt::DirectConnection);
}

// Cutting the connection first means no new frame arrives while the jthread member then requests
// stop and joins.
QtVideoSinkTexture::~QtVideoSinkTexture() { QObject::disconnect(connection_); }

// A frame not converted yet gives way to the newer one, which releases its buffer back to the decoder.
void QtVideoSinkTexture::Slot::HandOver(const QVideoFrame& frame) {
    if (!frame.isValid()) return;
    {
        std::lock_guard guard(lock);
        pending = frame;
    }
    changed.notify_all();
}

void QtVideoSinkTexture::Slot::Convert(std::stop_token stop) {
    std::unique_lock guard(lock);
    // A stop request ends the wait, but a frame still pending makes it return true, so that frame
    // is converted before the loop ends.
    while (changed.wait(guard, stop, [this] { return pending.isValid(); })) {
        QVideoFrame frame = std::exchange(pending, QVideoFrame());
        // Set under the same lock that emptied pending, so Idle cannot report true between taking
        // a frame and converting it.
        converting = true;
        guard.unlock();
        int w = 0;
        int h = 0;
        const bool done = converter.Convert(frame, converted, w, h);
        const QVideoFrameFormat::PixelFormat format = frame.pixelFormat();
        const int degrees = Degrees(frame.rotationAngle());
        // Format and rotation are read before this, since the frame is empty afterwards; its
        // buffer is let go before the worker waits for the lock.
        frame = QVideoFrame();
        if (!done && !std::exchange(reportedFormat, true)) {
            EngineLog::Warning("Camera: frames of pixel format " + std::to_string(format) + " cannot be shown");
        }
        guard.lock();
        converting = false;
        if (done) {
            // Swapping reuses the allocations: a picture Update has not fetched yet goes back to
            // converted and is overwritten by the next one.
            ready.swap(converted);
            width = w;
            height = h;
            rotation = degrees;
            fresh = true;
        }
        // Sent after a failed conversion too, as WaitForConversion waits for idleness, not for a
        // picture.
        changed.notify_all();
    }
}

bool QtVideoSinkTexture::WaitForConversion(std::chrono::milliseconds timeout) {
    std::unique_lock guard(slot_->lock);
    return slot_->changed.wait_for(guard, timeout, [this] { return slot_->Idle(); });
}

void QtVideoSinkTexture::Update() {
    int w = 0;
    int h = 0;
    int degrees = 0;
    {
        std::lock_guard guard(slot_->lock);
        if (!slot_->fresh) return;
        slot_->fresh = false;
        spare_.swap(slot_->ready);
        w = slot_->width;
        h = slot_->height;
        degrees = slot_->rotation;
    }
    // Runs with the lock released, so delivering a picture does not hold up the worker or the
    // sink.
    SetRotationAngle(degrees);
    Deliver(w, h, spare_);
}

}  // namespace platform
