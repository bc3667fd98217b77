/*
 * Keeps the newest log lines in one shared console, created on first use of Instance().
 */
#include "shell/DebugConsole.h"

namespace PelmoLib {

std::unique_ptr<DebugConsole>& DebugConsole::Slot() {
    static std::unique_ptr<DebugConsole> console;
    return console;
}

DebugConsole* DebugConsole::Existing() { return Slot().get(); }

DebugConsole& DebugConsole::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot = std::make_unique<DebugConsole>();
    }
    return *slot;
}

void DebugConsole::Write(platform::LogLevel level, std::string text) {
    lines_.push_back({level, std::move(text)});
    if (lines_.size() > kMaxLines) {
        lines_.pop_front();
    }
    // Still changes once 200 lines are held, when each write drops the oldest and the count stays
    // put.
    ++version_;
}

}  // namespace PelmoLib
