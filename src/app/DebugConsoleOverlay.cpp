/*
 * Shows the newest debug console lines in a panel that a key toggles, below an optional status
 * line.
 */
#include "app/DebugConsoleOverlay.h"

#include "platform/engine/Engine.h"
#include "shell/DebugConsole.h"

namespace QUVO_Base {

void DebugConsoleOverlay::Update() {
    if (engine().input().GetKeyDown(toggleKey)) {
        panel->SetActive(!panel->activeSelf());
    }
    // Tested after the toggle, so a panel just opened is filled in the same frame, and a hidden
    // one costs no refresh.
    if (panel->activeSelf()) {
        Refresh();
    }
}

void DebugConsoleOverlay::Refresh() {
    const auto* console = PelmoLib::DebugConsole::Existing();
    // The joined lines are rebuilt only when the version changes.
    if (console != nullptr && console->Version() != shownVersion_) {
        shownVersion_ = console->Version();
        const auto& lines = console->Lines();
        // With 50 lines and room for 20, this starts at 30; the test keeps the unsigned
        // subtraction from wrapping.
        const std::size_t first = lines.size() > kShownLines ? lines.size() - kShownLines : 0;
        shownLines_.clear();
        for (std::size_t i = first; i < lines.size(); ++i) {
            if (!shownLines_.empty()) {
                shownLines_ += '\n';
            }
            shownLines_ += lines[i].text;
        }
    }
    // The status is asked for at each refresh, since it can change without a new console line.
    const std::string shown = statusLine ? statusLine() + (shownLines_.empty() ? "" : "\n") + shownLines_ : shownLines_;
    if (text->text != shown) {
        text->text = shown;
    }
}

}  // namespace QUVO_Base
