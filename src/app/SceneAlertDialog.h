#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"
#include "platform/services/IDialogService.h"

namespace QUVO_Base {

// The desktop build's alert: a modal panel over everything with its title, message and one or two buttons
// ("Button", or "Button0" and "Button1"). Pressing a button removes the panel, then runs onClosed. Main thread only.
class SceneAlertDialog final : public platform::IDialogService {
  public:
    static constexpr const char* kObjectName = "AlertDialog";
    static constexpr int kSortingOrder = 900;

    explicit SceneAlertDialog(platform::Scene& scene) : scene_(scene) {}

    void ShowDialog(const std::string& title, const std::string& message, const std::string& button,
                    std::function<void()> onClosed = {}) override;
    void ShowDialog(const std::string& title, const std::string& message, const std::string& button0,
                    const std::string& button1, std::function<void(int)> onClosed) override;
    // Whether an alert waits for its answer (until the end of the frame of the press).
    bool IsShowing() const;

  private:
    void Show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
              std::function<void(int)> onClosed);

    platform::Scene& scene_;
    std::vector<platform::Ref<platform::SceneObject>> shown_;
};

}  // namespace QUVO_Base
