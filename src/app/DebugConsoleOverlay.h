#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/KeyCode.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Text.h"

namespace QUVO_Base {

// Shows the debug console's latest lines over everything; its key shows and hides the panel.
class DebugConsoleOverlay : public platform::Component {
  public:
    static constexpr std::size_t kShownLines = 24;

    platform::KeyCode toggleKey = platform::KeyCode::F12;
    platform::Ref<platform::SceneObject> panel;
    platform::Ref<platform::Text> text;
    // A first line that is refreshed every frame while the panel shows, such as the device's state.
    std::function<std::string()> statusLine;

  protected:
    void Update() override;

  private:
    void Refresh();

    std::size_t shownVersion_ = 0;
    std::string shownLines_;
};

}  // namespace QUVO_Base
