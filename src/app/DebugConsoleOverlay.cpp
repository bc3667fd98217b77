#include "app/DebugConsoleOverlay.h"

#include "platform/engine/Engine.h"
#include "shell/DebugConsole.h"

namespace QUVO_Base {

void DebugConsoleOverlay::Update() {
    if (engine().input().GetKeyDown(toggleKey)) {
        panel->SetActive(!panel->activeSelf());
    }
    if (panel->activeSelf()) {
        Refresh();
    }
}

void DebugConsoleOverlay::Refresh() {
    const auto* console = PelmoLib::DebugConsole::Existing();
    if (console == nullptr || console->Version() == shownVersion_) {
        return;
    }
    shownVersion_ = console->Version();
    const auto& lines = console->Lines();
    const std::size_t first = lines.size() > kShownLines ? lines.size() - kShownLines : 0;
    std::string shown;
    for (std::size_t i = first; i < lines.size(); ++i) {
        if (!shown.empty()) {
            shown += '\n';
        }
        shown += lines[i].text;
    }
    text->text = shown;
}

}  // namespace QUVO_Base
