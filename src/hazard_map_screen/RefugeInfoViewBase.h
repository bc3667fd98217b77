#pragma once

#include <string>
#include <vector>

#include "shell/ViewBase.h"

namespace QUVO_Base {

// The facility page the overlay opens: the page HtmlName filled with the facility's details when it shows.
class RefugeInfoViewBase : public PelmoLib::Views::ViewBase {
  public:
    std::string HtmlName;
    std::vector<std::string> RefugeInfos;
};

}  // namespace QUVO_Base
