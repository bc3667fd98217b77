#pragma once

namespace QUVO_Base {

// The base map kinds of the national tile service.
enum class TileMapType : int {
    Chiriin = 0,  // the pale road map
    Photo = 1,    // aerial photographs
};

}  // namespace QUVO_Base
