#pragma once

#include <cstdint>

namespace QUVO_Base {

// The kind of a layer; the hz_type column holds the number. Any number converts, unknown ones yield no model.
enum class HazardLayerType : std::int32_t { None = -1, Icon = 0, Area = 1, FloodDepthArea = 2 };

}  // namespace QUVO_Base
