#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Text.h"

namespace QUVO_Base {

// The flood-depth display's two lines of text: the depth range and the viewer's height above the ground.
class FloodDepthInfoPanel : public platform::Component {
  public:
    platform::Ref<platform::Text> txtDepthRange;
    platform::Ref<platform::Text> txtHeightFromGround;

    void SetDepthRange(const std::string& value) { SetText(txtDepthRange, value); }
    void SetHeightFromGround(const std::string& value) { SetText(txtHeightFromGround, value); }

  private:
    static void SetText(const platform::Ref<platform::Text>& label, const std::string& value) {
        if (platform::Text* text = label.Get()) {
            text->text = value;
        }
    }
};

}  // namespace QUVO_Base
