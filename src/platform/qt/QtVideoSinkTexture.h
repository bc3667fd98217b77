#pragma once

#include <QMetaObject>
#include <QVideoSink>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/qt/QtVideoFrameConverter.h"
#include "platform/services/CameraTextureBase.h"

namespace platform {

// A camera stream fed by a Qt video sink. Each frame is converted where the sink delivers it, which may be a
// media thread, into one guarded slot that keeps only the newest picture; Update hands it to the main thread's
// texture, so a slow frame loop skips frames instead of queueing them.
class QtVideoSinkTexture : public CameraTextureBase {
  public:
    explicit QtVideoSinkTexture(int requestedFps);
    ~QtVideoSinkTexture() override;

    void Update() override;

  protected:
    QVideoSink& sink() { return *sink_; }

  private:
    struct Slot {
        std::mutex convertLock;
        QtVideoFrameConverter converter;  // under convertLock
        std::vector<std::uint8_t> converting;  // under convertLock
        std::mutex lock;
        std::vector<std::uint8_t> ready;  // under lock, as are the three below
        int width = 0;
        int height = 0;
        bool fresh = false;
        std::atomic<int> rotation{0};
        std::atomic<bool> reportedFormat{false};

        void Take(const QVideoFrame& frame);
    };

    std::shared_ptr<Slot> slot_ = std::make_shared<Slot>();
    std::unique_ptr<QVideoSink> sink_ = std::make_unique<QVideoSink>();
    QMetaObject::Connection connection_;
    std::vector<std::uint8_t> spare_;
};

}  // namespace platform
