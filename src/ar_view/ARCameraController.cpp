/*
 * Asks for a camera picture that suits the view, then puts it on the quad's material and scales
 * the quad to cover the view. StartCamera derives the request from the target camera's pixel size.
 * PostUpdateCameraSize attaches the texture and calls ChangeRotate, which passes the view's size
 * in units and the picture's size in pixels to CoverScale. The renderer is looked up by whichever
 * of Start and StartCamera comes first.
 */
#include "ar_view/ARCameraController.h"

#include <nlohmann/json.hpp>

#include "platform/core/CompositeFormat.h"
#include "platform/core/EngineLog.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace QUVO_Base {

using platform::EngineLog;
using platform::ScreenOrientation;
using platform::Vector3;

namespace {

// At these two angles the picture's width and height trade places on screen. The match is exact,
// so -90 or 450 would not count.
bool IsQuarterTurn(int angle) { return angle == 90 || angle == 270; }

}  // namespace

void ARCameraController::Start() {
    WebCameraControllerBase::Start();
    InitRenderer();
    // A camera that was started before this Start keeps its quad visible.
    if (!isPlaying() && renderer) {
        renderer->SetEnabled(false);
    }
}

void ARCameraController::InitRenderer() {
    renderer = sceneObject().GetComponent<platform::Renderer>();
    SetVideoRotationVector({0.0f, 0.0f, -1.0f});
}

void ARCameraController::StartCamera() {
    // The window's Start may call this before the component's own Start has looked up the
    // renderer.
    if (!renderer) InitRenderer();
    int w = targetCamera->pixelWidth();
    int h = targetCamera->pixelHeight();
    const ScreenOrientation orientation = DeviceOrientation();
    // A portrait view of 1080 x 1920 pixels is requested as 1920 x 1080, and on Android then as
    // 960 x 540.
    if (orientation == ScreenOrientation::Portrait || orientation == ScreenOrientation::PortraitUpsideDown) {
        std::swap(w, h);
    }
    if (IsAndroid()) {
        StartCamera(static_cast<int>(w * 0.5), static_cast<int>(h * 0.5), 20);
    } else {
        StartCamera(w, h, 30);
    }
}

void ARCameraController::UpdateCameraSize() {
    UpdateCameraSize(targetCamera->pixelWidth(), targetCamera->pixelHeight());
}

void ARCameraController::PostUpdateCameraSize() {
    if (!renderer) return;
    // Hidden and cleared first, so that without a picture the quad stays hidden and holds no old
    // texture.
    renderer->SetEnabled(false);
    if (renderer->material) renderer->material->mainTexture = nullptr;
    if (webCamTexture) {
        if (renderer->material) renderer->material->mainTexture = webCamTexture->Texture();
        renderer->SetEnabled(true);
        ChangeRotate();
    }
}

Vector3 ARCameraController::CoverScale(float viewW, float viewH, int camW, int camH, int angle, bool flipY) {
    float quadW = viewW;
    float quadH = viewH;
    const float viewAspect = quadW / quadH;
    const float camAspect = IsQuarterTurn(angle) ? static_cast<float>(camH) / static_cast<float>(camW)
                                                 : static_cast<float>(camW) / static_cast<float>(camH);
    // The side that would fall short is enlarged, never the other one shrunk. For a view of 1 x 2
    // and a picture of 640 x 480 turned by 90, camAspect is 0.75 against 0.5, so quadW becomes 1.5
    // and quadH stays 2.
    if (camAspect < viewAspect) {
        quadH = quadW / camAspect;
    } else {
        quadW = quadH * camAspect;
    }
    // The scale acts along the quad's own axes, before its rotation, so a quarter turn swaps the
    // sides: the example gives (2, 1.5), which appears 1.5 wide and 2 high.
    Vector3 scale = IsQuarterTurn(angle) ? Vector3(quadH, quadW, 1.0f) : Vector3(quadW, quadH, 1.0f);
    if (flipY) scale.y = -scale.y;
    return scale;
}

void ARCameraController::ChangeRotate() {
    if (!webCamTexture || !targetCamera) return;
    // The orthographic size is half the view's height: size 5 with aspect 0.5 gives a view 10 high
    // and 5 wide.
    const float quadH = 2.0f * targetCamera->orthographicSize;
    const float quadW = quadH * targetCamera->aspect();
    const int angle = webCamTexture->VideoRotationAngle();
    const float viewAspect = quadW / quadH;
    // Used only by the log lines below; CoverScale works out its own aspect.
    const float camAspect = IsQuarterTurn(angle) ? static_cast<float>(cameraHeight) / static_cast<float>(cameraWidth)
                                                 : static_cast<float>(cameraWidth) / static_cast<float>(cameraHeight);
    transform().SetLocalScale(CoverScale(quadW, quadH, cameraWidth, cameraHeight, angle, IsIos()));

    using platform::CompositeFormat;
    EngineLog::Info(CompositeFormat("ChangeRotate:{0},{1}:{2}", {targetCamera->pixelWidth(),
                                                                  targetCamera->pixelHeight(), targetCamera->aspect()}));
    EngineLog::Info(CompositeFormat("ChangeRotate:quadW,quadH,={0},{1}", {quadW, quadH}));
    EngineLog::Info(CompositeFormat("ChangeRotate:camW,camH,={0},{1}", {cameraWidth, cameraHeight}));
    EngineLog::Info(CompositeFormat("ChangeRotate:viewAspect={0}", {viewAspect}));
    EngineLog::Info(CompositeFormat("ChangeRotate:webCamAspect={0}", {camAspect}));
    EngineLog::Info(CompositeFormat("ChangeRotate:angle,webCamAspect,={0},{1}", {angle, camAspect}));
    EngineLog::Info("ChangeRotate:transform-pos=" + transform().position().ToString());
    EngineLog::Info("ChangeRotate:transform-rot=" + transform().rotation().ToString());
    EngineLog::Info("ChangeRotate:transform-sca=" + transform().lossyScale().ToString());
}

void ARCameraController::Dump(nlohmann::json& out) const {
    WebCameraControllerBase::Dump(out);
    const Vector3 scale = transform().localScale();
    out["scale"] = {scale.x, scale.y, scale.z};
}

}  // namespace QUVO_Base
