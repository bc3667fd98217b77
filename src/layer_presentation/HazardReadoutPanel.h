#pragma once

#include <string>
#include <vector>

#include "layer_presentation/HazardPointReadout.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Text.h"

namespace QUVO_Base {

// Shows what the shown area layers say about the point under the map's centre, one line per layer in the current
// language: "Flood depth: 0.5 m to 3 m", "Hazard area: no hazard area here", "Flood depth: no data here". Hidden while
// no area layer is shown.
class HazardReadoutPanel : public platform::Component {
  public:
    // Set in the scene.
    platform::Ref<platform::Text> txtReadout;

    void Show(const std::vector<HazardPointReadout::Line>& lines);

  private:
    static std::string LineText(const HazardPointReadout::Line& line);
};

}  // namespace QUVO_Base
