#pragma once

#include <cstdint>

namespace QUVO_Base {

// A plain item, or one that a radio group remembers and shows on its box.
enum class MenuBoxItemType : std::int32_t {
    Button = 0,
    RadioButton = 1,
};

}  // namespace QUVO_Base
