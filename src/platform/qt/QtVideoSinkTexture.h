#pragma once

#include <QMetaObject>
#include <QVideoFrame>
#include <QVideoSink>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "platform/qt/QtVideoFrameConverter.h"
#include "platform/services/CameraTextureBase.h"

namespace platform {

// A camera stream fed by a Qt video sink. The sink's thread only hands each frame over (Qt's GStreamer backend
// delivers on the main thread, so converting there would cost every frame its conversion); a worker of the stream's
// own converts the newest frame into one guarded slot, and Update hands that to the main thread's texture. A slow
// frame loop or a slow conversion skips frames instead of queueing them.
class QtVideoSinkTexture : public CameraTextureBase {
  public:
    explicit QtVideoSinkTexture(int requestedFps);
    ~QtVideoSinkTexture() override;

    void Update() override;

  protected:
    QVideoSink& sink() { return *sink_; }
    // Until the frames handed over so far are converted, at most timeout; false when that ran out.
    bool WaitForConversion(std::chrono::milliseconds timeout);

  private:
    struct Slot {
        std::mutex lock;
        std::condition_variable_any changed;
        QVideoFrame pending;  // under lock, as are the six below
        bool converting = false;
        std::vector<std::uint8_t> ready;
        int width = 0;
        int height = 0;
        int rotation = 0;
        bool fresh = false;
        // The worker's own.
        QtVideoFrameConverter converter;
        std::vector<std::uint8_t> converted;
        bool reportedFormat = false;

        void HandOver(const QVideoFrame& frame);
        void Convert(std::stop_token stop);
        bool Idle() const { return !pending.isValid() && !converting; }
    };

    std::shared_ptr<Slot> slot_ = std::make_shared<Slot>();
    std::unique_ptr<QVideoSink> sink_ = std::make_unique<QVideoSink>();
    QMetaObject::Connection connection_;
    std::vector<std::uint8_t> spare_;
    // Last, so that it stops before the rest goes.
    std::jthread worker_;
};

}  // namespace platform
