#pragma once

#include <functional>
#include <string>

namespace platform {

// Native alert dialogs. Showing one does not block: onClosed runs on the main thread once the user closes it.
class IDialogService {
  public:
    virtual ~IDialogService() = default;

    virtual void ShowDialog(const std::string& title, const std::string& message, const std::string& button,
                            std::function<void()> onClosed = {}) = 0;
};

}  // namespace platform
