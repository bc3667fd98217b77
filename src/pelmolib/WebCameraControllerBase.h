#pragma once

#include <memory>

#include "platform/core/Event.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector3.h"
#include "platform/engine/Component.h"
#include "platform/services/CameraPlatform.h"

namespace PelmoLib::Views {

// Opens the device's first camera at a requested size and frame rate once the user allows it, pauses and resumes
// it with the application, and keeps its object turned by the camera's video rotation angle. The start-up and size
// routines advance once a frame; OnCameraStarted follows the first frames.
class WebCameraControllerBase : public platform::Component {
  public:
    platform::CameraPlatform cameraPlatform;

    bool isCheckAndroidPermission = false;
    bool isCameraEnabled = false;
    std::shared_ptr<platform::ICameraTexture> webCamTexture;
    int cameraWidth = 500;
    int cameraHeight = 500;
    int requestFps = 60;
    platform::Event<> OnCameraStarted;
    platform::Quaternion baseRotation = platform::Quaternion::Identity();
    int prevVideoRotationAngle = 0;

    // False without a texture and when asking fails.
    bool isPlaying() const;
    // Whether OnCameraStarted has been raised since the last StartCamera.
    bool IsCameraStarted() const { return cameraStarted_; }
    // Returns at once; the start-up routine goes on frame by frame.
    void StartCamera(int camW, int camH, int requestFps);
    // Returns at once; the size routine reopens the camera at this size.
    void UpdateCameraSize(int camW, int camH);
    virtual void PauseCamera(bool pause);

    void Dump(nlohmann::json& out) const override;

  protected:
    platform::Vector3 videoRotationVector() const { return videoRotationVector_; }
    void SetVideoRotationVector(platform::Vector3 axis) { videoRotationVector_ = axis; }
    bool IsIos() const;
    bool IsAndroid() const;
    platform::ScreenOrientation DeviceOrientation() const;

    void Start() override;
    void OnApplicationPause(bool pause) override;
    virtual void PostUpdateCameraSize() {}
    void OnDestroy() override {}
    void Update() override;
    virtual void ChangeRotate() {}

  private:
    platform::Task<> StartCameraCorutine(int camW, int camH, platform::CancellationToken token);
    platform::Task<> UpdateCameraSizeCorutine(int camW, int camH, platform::CancellationToken token);
    platform::Task<> WaitForPermission(platform::CancellationToken token);
    bool IsCameraPreparing() const;
    void ApplyVideoRotation();

    platform::Vector3 videoRotationVector_ = platform::Vector3::up();
    bool cameraStarted_ = false;
};

}  // namespace PelmoLib::Views
