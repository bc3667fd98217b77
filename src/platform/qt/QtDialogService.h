#pragma once

#include <functional>
#include <string>

#include "platform/services/IDialogService.h"

class QWidget;

namespace platform {

// Alerts as QMessageBox dialogs, opened modal without blocking the frame loop; needs a QApplication. Escape or
// closing the window answers with the last button.
class QtDialogService final : public IDialogService {
  public:
    explicit QtDialogService(QWidget* parent = nullptr) : parent_(parent) {}

    void ShowDialog(const std::string& title, const std::string& message, const std::string& button,
                    std::function<void()> onClosed = {}) override;
    void ShowDialog(const std::string& title, const std::string& message, const std::string& button0,
                    const std::string& button1, std::function<void(int)> onClosed) override;

  private:
    QWidget* parent_;
};

}  // namespace platform
