/*
 * Turns alerts into two lists: a lasting record of what was shown and a queue of alerts awaiting
 * an answer. Both kinds of alert store a callback taking a button index, so pressing treats them
 * alike.
 */
#include "platform/testing/RecordingDialogService.h"

#include <utility>

#include "platform/core/Exceptions.h"

namespace platform {

void RecordingDialogService::ShowDialog(const std::string& title, const std::string& message, const std::string& button,
                                        std::function<void()> onClosed) {
    shown.push_back({title, message, {button}});
    open_.push_back({1, AnyButton(std::move(onClosed))});
}

void RecordingDialogService::ShowDialog(const std::string& title, const std::string& message,
                                        const std::string& button0, const std::string& button1,
                                        std::function<void(int)> onClosed) {
    shown.push_back({title, message, {button0, button1}});
    open_.push_back({2, std::move(onClosed)});
}

void RecordingDialogService::Press(int index) {
    if (open_.empty()) {
        throw InvalidOperationException("no alert is open");
    }
    // With two buttons, 0 and 1 pass; 2 throws and leaves the alert open.
    if (index < 0 || static_cast<std::size_t>(index) >= open_.front().buttonCount) {
        throw ArgumentException("the alert has no button " + std::to_string(index));
    }
    // Taken off the queue before its callback runs, so the callback may show another alert or
    // press the next one.
    Open closing = std::move(open_.front());
    open_.pop_front();
    if (closing.onClosed) {
        closing.onClosed(index);
    }
}

}  // namespace platform
