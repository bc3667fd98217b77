/*
 * Shows message boxes with one or two buttons without waiting for the answer. Both overloads turn
 * their button texts into a list and pass it to one helper, which opens the box and returns while
 * it is still on screen. The answer arrives later, through the box's finished signal, as the index
 * of the button in that list.
 */
#include "platform/qt/QtDialogService.h"

#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <memory>
#include <vector>

namespace platform {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

void Open(QWidget* parent, const std::string& title, const std::string& message,
          const std::vector<std::string>& buttons, std::function<void(int)> onClosed) {
    auto* box = new QMessageBox(QMessageBox::NoIcon, Q(title), Q(message), QMessageBox::NoButton, parent);
    // Closing deletes the box; nothing else keeps the pointer once this function has returned.
    box->setAttribute(Qt::WA_DeleteOnClose);
    auto pressed = std::make_shared<std::vector<QPushButton*>>();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        pressed->push_back(box->addButton(Q(buttons[i]), i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
    }
    // With two buttons Escape therefore answers 1. The list needs at least one entry, since back()
    // is taken from it.
    box->setEscapeButton(pressed->back());
    QObject::connect(box, &QDialog::finished, box, [box, pressed, onClosed = std::move(onClosed)](int) {
        // Starts at the last button, so a close that matches no clicked button gives the same
        // answer as Escape.
        int index = static_cast<int>(pressed->size()) - 1;
        for (std::size_t i = 0; i < pressed->size(); ++i) {
            if (box->clickedButton() == (*pressed)[i]) {
                index = static_cast<int>(i);
            }
        }
        if (onClosed) {
            onClosed(index);
        }
    });
    box->open();
}

}  // namespace

void QtDialogService::ShowDialog(const std::string& title, const std::string& message, const std::string& button,
                                 std::function<void()> onClosed) {
    Open(parent_, title, message, {button}, AnyButton(std::move(onClosed)));
}

void QtDialogService::ShowDialog(const std::string& title, const std::string& message, const std::string& button0,
                                 const std::string& button1, std::function<void(int)> onClosed) {
    Open(parent_, title, message, {button0, button1}, std::move(onClosed));
}

}  // namespace platform
