#pragma once

#include <cstdint>

namespace QUVO_Base {

// What a menu box is: a plain button, an on/off toggle, or a group that unfolds its items.
enum class MenuBoxType : std::int32_t {
    Button = 0,
    Toggle = 1,
    ButtonGroup = 2,
    RadioGroup = 3,
};

}  // namespace QUVO_Base
