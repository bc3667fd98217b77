#pragma once

namespace QUVO_Base {

// A box of a bar and an item of that box, by position.
struct MenuBoxItemIndex {
    bool isToggleOn = true;
    int menuBoxCtrlIndex = 0;
    int menuBoxItemIndex = 0;
};

}  // namespace QUVO_Base
