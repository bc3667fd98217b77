#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/services/IDialogService.h"

namespace platform {

// Records every alert and keeps it open until the test presses one of its buttons, oldest first.
class RecordingDialogService final : public IDialogService {
  public:
    struct Dialog {
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
    };

    std::vector<Dialog> shown;

    void ShowDialog(const std::string& title, const std::string& message, const std::string& button,
                    std::function<void()> onClosed = {}) override;
    void ShowDialog(const std::string& title, const std::string& message, const std::string& button0,
                    const std::string& button1, std::function<void(int)> onClosed) override;

    std::size_t OpenCount() const { return open_.size(); }
    // Closes the oldest open alert with its button of this index; throws InvalidOperationException when no alert
    // is open and ArgumentException for an index it has no button for.
    void Press(int index);

  private:
    struct Open {
        std::size_t buttonCount;
        std::function<void(int)> onClosed;
    };
    std::deque<Open> open_;
};

}  // namespace platform
