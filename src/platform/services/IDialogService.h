#pragma once

#include <functional>
#include <string>
#include <utility>

namespace platform {

// Native alert dialogs. Showing one does not block: onClosed runs on the main thread once the user closes it.
class IDialogService {
  public:
    virtual ~IDialogService() = default;

    virtual void ShowDialog(const std::string& title, const std::string& message, const std::string& button,
                            std::function<void()> onClosed = {}) = 0;
    // onClosed gets the pressed button's index: 0 for the first, 1 for the second. Closing the dialog without a
    // button counts as the second, so the first is only ever a deliberate choice.
    virtual void ShowDialog(const std::string& title, const std::string& message, const std::string& button0,
                            const std::string& button1, std::function<void(int)> onClosed) = 0;

  protected:
    // A one-button alert's handler in the form that takes the index.
    static std::function<void(int)> AnyButton(std::function<void()> onClosed) {
        return [onClosed = std::move(onClosed)](int) {
            if (onClosed) {
                onClosed();
            }
        };
    }
};

}  // namespace platform
