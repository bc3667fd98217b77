#pragma once

#include <string_view>
#include <vector>

#include "hazard_data/HazardLayerId.h"
#include "platform/core/math/Vector2.h"
#include "shell/TileMapType.h"

namespace QUVO_Base {

// Reads the parameters that menu items carry in their custom codes. Each reader throws FormatException naming the
// code when it does not hold what the item needs.
class MenuCustomCode {
  public:
    // Identifiers separated by commas, in order: "1,3".
    static std::vector<HazardLayerId> LayerIds(std::string_view code);
    static HazardLayerId LayerId(std::string_view code);
    // Longitude, then latitude: "139.80,36.00".
    static platform::Vector2 Location(std::string_view code);
    // A base map kind's name, in any case.
    static TileMapType MapType(std::string_view code);
};

}  // namespace QUVO_Base
