/*
 * Copies the window camera's viewport rectangle to the other cameras, skipping empty references;
 * without a window camera they keep their own rectangles.
 */
#include "shell/WindowBase.h"

namespace PelmoLib::Views {

void WindowBase::Awake() {
    ElementBase::Awake();
    UpdateCameras();
}

void WindowBase::UpdateCameras() {
    const platform::Camera* window = windowCamera.Get();
    if (window == nullptr) {
        return;
    }
    for (const auto& other : otherCameras) {
        if (platform::Camera* camera = other.Get()) {
            camera->rect = window->rect;
        }
    }
}

}  // namespace PelmoLib::Views
