#pragma once

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"

namespace QUVO_Base {

// Keeps the orthographic camera on its object at one world unit per pixel of its rectangle, so that a canvas it
// draws counts in pixels whatever part of the screen the camera covers.
class PixelSizedCamera : public platform::Component {
  protected:
    void LateUpdate() override {
        if (auto* camera = sceneObject().GetComponent<platform::Camera>()) {
            camera->orthographicSize = static_cast<float>(camera->pixelHeight()) * 0.5f;
        }
    }
};

}  // namespace QUVO_Base
