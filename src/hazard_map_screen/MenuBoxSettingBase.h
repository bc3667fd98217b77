#pragma once

#include <string>

namespace QUVO_Base {

// One box of a menu bar as the deployment describes it: its name and the resource name of its picture.
class MenuBoxSettingBase {
  public:
    virtual ~MenuBoxSettingBase() = default;

    std::string menuBoxName;
    std::string normalResourceName;
};

}  // namespace QUVO_Base
