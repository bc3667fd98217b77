#pragma once

#include <memory>
#include <optional>

#include "ar_view/DevicesServiceRepository.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/CompositeDisposable.h"
#include "platform/services/IDialogService.h"
#include "platform/services/ISystemInfo.h"
#include "shell/SceneStatusRepository.h"

namespace QUVO_Base {

// What the hazard map screen does with the device: it switches the sensors on once, reads the fused orientation
// once a frame while it shows, and runs positioning by the user's positioning switch: a fix moves the shared
// location; positioning stops while the application is paused and when the screen ends, and starts again on
// resume. A start that fails turns the switch off and says so in a dialog.
class HazardMapDeviceBinding {
  public:
    HazardMapDeviceBinding(std::shared_ptr<DevicesServiceRepository> devices,
                           std::shared_ptr<platform::IDialogService> dialogs,
                           std::shared_ptr<const platform::ISystemInfo> system)
        : devices_(std::move(devices)), dialogs_(std::move(dialogs)), system_(std::move(system)) {}

    void Initialize();
    void StartScene(SceneStatusRepository& status);
    void EndScene();
    // Once a frame while the screen is started: the fused orientation, which also keeps its smoothing going.
    platform::Quaternion Update();
    void OnApplicationPause(bool paused);

  private:
    void OnPositioningSwitch(bool isOn);
    void ShowGpsUnavailableDialog();

    std::shared_ptr<DevicesServiceRepository> devices_;
    std::shared_ptr<platform::IDialogService> dialogs_;
    std::shared_ptr<const platform::ISystemInfo> system_;
    SceneStatusRepository* status_ = nullptr;
    platform::CompositeDisposable bindings_;
};

}  // namespace QUVO_Base
