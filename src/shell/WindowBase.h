#pragma once

#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Ref.h"
#include "shell/ElementBase.h"

namespace PelmoLib::Views {

// A window drawn by its own camera. Whoever moves or resizes the window changes only the window camera; the other
// cameras take its viewport rectangle when the window wakes and after all per-frame updates, in the same frame.
class WindowBase : public ElementBase {
  public:
    platform::Ref<platform::Camera> windowCamera;
    std::vector<platform::Ref<platform::Camera>> otherCameras;

    platform::Camera* WindowCamera() const { return windowCamera.Get(); }

  protected:
    void Awake() override;
    void LateUpdate() override { UpdateCameras(); }

  private:
    void UpdateCameras();
};

}  // namespace PelmoLib::Views
