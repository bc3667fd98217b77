#pragma once

#include <cstdint>

namespace QUVO_Base {

// How the hazard map screen shares itself between the camera view and the map.
enum class WindowSplitType : std::int32_t {
    None = 0,
    Split_AR_Map = 1,
    Full_AR = 2,
    Full_Map = 3,
};

}  // namespace QUVO_Base
