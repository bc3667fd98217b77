/*
 * Opens the first camera device, waits until it delivers a real picture size and keeps the
 * transform turned to the video angle. StartCamera runs a routine that settles the permission,
 * checks for a device and then shares UpdateCameraSizeCorutine with later size changes.
 * isCameraEnabled gates resizing and pausing, while cameraStarted_ is set only after the first
 * open has succeeded. Update follows angle changes, and OnApplicationPause either stops and
 * restarts the camera or ends the wait for the permission dialog.
 */
#include "pelmolib/WebCameraControllerBase.h"

#include <nlohmann/json.hpp>

#include "platform/core/CompositeFormat.h"
#include "platform/core/Delays.h"
#include "platform/core/EngineLog.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Transform.h"

namespace PelmoLib::Views {

using platform::DevicePermission;
using platform::EngineLog;

namespace {

constexpr const char* kNotPermitted = "カメラの使用が許可されていない";

const char* OrientationName(platform::ScreenOrientation orientation) {
    switch (orientation) {
        case platform::ScreenOrientation::Portrait:
            return "Portrait";
        case platform::ScreenOrientation::PortraitUpsideDown:
            return "PortraitUpsideDown";
        case platform::ScreenOrientation::LandscapeLeft:
            return "LandscapeLeft";
        case platform::ScreenOrientation::LandscapeRight:
            return "LandscapeRight";
        // Leaves the switch to share the fallback with values outside the enumeration.
        case platform::ScreenOrientation::Unknown:
            break;
    }
    return "Unknown";
}

const char* BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace

bool WebCameraControllerBase::isPlaying() const {
    try {
        return webCamTexture && webCamTexture->IsPlaying();
    } catch (const std::exception&) {
        // A texture that fails to answer counts as not playing.
        return false;
    }
}

void WebCameraControllerBase::StartCamera(int camW, int camH, int fps) {
    // Stored rather than passed along, so a later UpdateCameraSize reopens the camera at the same
    // rate.
    requestFps = fps;
    cameraStarted_ = false;
    StartRoutine([this, camW, camH](platform::CancellationToken token) {
        return StartCameraCorutine(camW, camH, token);
    });
}

void WebCameraControllerBase::UpdateCameraSize(int camW, int camH) {
    StartRoutine([this, camW, camH](platform::CancellationToken token) {
        return UpdateCameraSizeCorutine(camW, camH, token);
    });
}

bool WebCameraControllerBase::IsIos() const {
    return cameraPlatform.system && cameraPlatform.system->Platform() == platform::RuntimePlatform::IOS;
}

bool WebCameraControllerBase::IsAndroid() const {
    return cameraPlatform.system && cameraPlatform.system->Platform() == platform::RuntimePlatform::Android;
}

platform::ScreenOrientation WebCameraControllerBase::DeviceOrientation() const {
    return cameraPlatform.screenOrientation ? cameraPlatform.screenOrientation->Current()
                                            : platform::ScreenOrientation::Unknown;
}

void WebCameraControllerBase::Start() {
    if (IsIos()) {
        // Turns the picture upside down on iOS by mirroring the y axis.
        transform().SetLocalScale({1.0f, -1.0f, 1.0f});
    }
}

// Android asks in a dialog that pauses the application; its answer resumes it, which clears the pending flag.
platform::Task<> WebCameraControllerBase::WaitForPermission(platform::CancellationToken token) {
    auto& permissions = *cameraPlatform.permissions;
    if (IsAndroid()) {
        isCheckAndroidPermission = false;
        if (!permissions.IsGranted(DevicePermission::Camera)) {
            // Set before the request, so that the pause and resume around the dialog already find
            // it in OnApplicationPause.
            isCheckAndroidPermission = true;
            permissions.Request(DevicePermission::Camera);
        }
        // Ends at once when the permission was there from the start, because the flag is then
        // still false.
        co_await platform::WaitWhile([this] { return isCheckAndroidPermission; }, token);
    } else if (!permissions.IsGranted(DevicePermission::Camera)) {
        permissions.Request(DevicePermission::Camera);
    }
}

platform::Task<> WebCameraControllerBase::StartCameraCorutine(int camW, int camH, platform::CancellationToken token) {
    co_await WaitForPermission(token);
    if (!cameraPlatform.permissions->IsGranted(DevicePermission::Camera)) {
        EngineLog::Info(kNotPermitted);
        co_return;
    }
    if (!cameraPlatform.devices || cameraPlatform.devices->DeviceNames().empty()) {
        EngineLog::Info("カメラのデバイスがない");
        co_return;
    }
    EngineLog::Info("StartCameraCorutine");
    isCameraEnabled = true;
    // Taken before the resize below applies the video angle. Later angles are applied to this
    // rotation and not to the current one, so going from 90 to 180 degrees gives 180 and not 270.
    baseRotation = transform().localRotation();
    co_await UpdateCameraSizeCorutine(camW, camH, token);
    // A camera that failed to open has not started: its error line is the whole story.
    if (!isCameraEnabled) co_return;
    EngineLog::Info("Camera Start:" + std::to_string(prevVideoRotationAngle));
    // Set before the event, so listeners already see the camera as started.
    cameraStarted_ = true;
    OnCameraStarted.Raise();
}

bool WebCameraControllerBase::IsCameraPreparing() const {
    // The placeholder width stands for a camera that has not yet reported its real size; a missing
    // texture counts as preparing too.
    return !webCamTexture || webCamTexture->Width() == platform::ICameraTexture::kPlaceholderSize;
}

platform::Task<> WebCameraControllerBase::UpdateCameraSizeCorutine(int camW, int camH,
                                                                   platform::CancellationToken token) {
    if (!isCameraEnabled) co_return;
    cameraWidth = camW;
    cameraHeight = camH;
    EngineLog::Info("UpdateCameraSizeCorutine");
    // The old texture is stopped and released before the next open, so this object does not hold
    // the camera twice.
    if (webCamTexture) {
        if (webCamTexture->IsPlaying()) webCamTexture->Stop();
        webCamTexture.reset();
    }
    try {
        const auto names = cameraPlatform.devices->DeviceNames();
        // Thrown into the handler below, so a vanished device and a failed open end the same way.
        if (names.empty()) throw platform::InvalidOperationException("the camera is gone");
        webCamTexture = cameraPlatform.devices->Open(names.front(), cameraWidth, cameraHeight, requestFps);
        webCamTexture->Play();
        EngineLog::Info("WebCamera:Play");
    } catch (const std::exception& error) {
        webCamTexture.reset();
        // Makes later resize and pause calls do nothing until StartCamera runs again, and tells
        // StartCameraCorutine not to report a start.
        isCameraEnabled = false;
        EngineLog::Error(std::string("WebCamera:") + error.what());
        co_return;
    }
    // Once this wait completes there is a texture with a real width, which the lines below rely
    // on.
    co_await platform::WaitWhile([this] { return IsCameraPreparing(); }, token);
    EngineLog::Info(platform::CompositeFormat("camW:{0}, camH={1} requestFps={2}",
                                              {camW, camH, webCamTexture->RequestedFps()}));
    EngineLog::Info(platform::CompositeFormat(
        "UpdateCameraSize:{0}, camOrg={1},{2}: camTex={3},{4}",
        {OrientationName(DeviceOrientation()), cameraWidth, cameraHeight, webCamTexture->Width(),
         webCamTexture->Height()}));
    // The device may choose another size than requested: asked for 1280 x 720 and given 640 x 480,
    // the fields hold 640 and 480 from here on.
    cameraWidth = webCamTexture->Width();
    cameraHeight = webCamTexture->Height();
    EngineLog::Info(std::string("isCameraPreparing:") + BoolText(IsCameraPreparing()));
    // Recorded here so that Update does not take the first angle for a change.
    prevVideoRotationAngle = webCamTexture->VideoRotationAngle();
    ApplyVideoRotation();
    // Runs last, when size, angle and rotation are all up to date.
    PostUpdateCameraSize();
}

void WebCameraControllerBase::ApplyVideoRotation() {
    // The base stands on the left, so the video angle turns about videoRotationVector_ as seen in
    // the base rotation's own axes.
    transform().SetLocalRotation(baseRotation * platform::Quaternion::AngleAxis(
                                                    static_cast<float>(prevVideoRotationAngle), videoRotationVector_));
}

void WebCameraControllerBase::Update() {
    // Compares with the last applied angle, so the rotation, the log line and ChangeRotate happen
    // once per change and not every frame.
    if (!webCamTexture || webCamTexture->VideoRotationAngle() == prevVideoRotationAngle) return;
    prevVideoRotationAngle = webCamTexture->VideoRotationAngle();
    ApplyVideoRotation();
    EngineLog::Info("CameraRotationAngle:" + std::to_string(prevVideoRotationAngle) + ":" +
                    transform().localRotation().ToString());
    ChangeRotate();
}

// Acts only when the wanted state differs from the present one, so repeated calls are harmless.
// The texture is kept while stopped, and Play resumes it without opening the device again.
void WebCameraControllerBase::PauseCamera(bool pause) {
    if (!isCameraEnabled || !webCamTexture) return;
    const bool playing = isPlaying();
    EngineLog::Info(std::string("PauseCamera:isPlaying = ") + BoolText(playing) + " :pause=" + BoolText(pause));
    if (pause && playing) {
        webCamTexture->Stop();
        EngineLog::Info("PauseCamera:Stop");
    } else if (!pause && !playing) {
        webCamTexture->Play();
        EngineLog::Info("PauseCamera:Play");
    }
}

void WebCameraControllerBase::OnApplicationPause(bool pause) {
    // While the permission dialog is open, the pause it causes is ignored and the resume only
    // clears the flag, which lets WaitForPermission go on. Pauses at other times go to the camera.
    if (!isCheckAndroidPermission) {
        PauseCamera(pause);
    } else if (!pause) {
        isCheckAndroidPermission = false;
    }
}

// Writes the present state as JSON. Width and height are the requested ones until the camera has
// reported its own.
void WebCameraControllerBase::Dump(nlohmann::json& out) const {
    out["cameraWidth"] = cameraWidth;
    out["cameraHeight"] = cameraHeight;
    out["requestFps"] = requestFps;
    out["isPlaying"] = isPlaying();
    out["isCameraEnabled"] = isCameraEnabled;
    out["cameraStarted"] = cameraStarted_;
    out["videoRotationAngle"] = prevVideoRotationAngle;
}

}  // namespace PelmoLib::Views
