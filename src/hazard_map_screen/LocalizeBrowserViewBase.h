#pragma once

#include <string>

#include "shell/ViewBase.h"

namespace QUVO_Base {

// The in-app browser the overlay opens for a menu link: it loads url when it shows.
class LocalizeBrowserViewBase : public PelmoLib::Views::ViewBase {
  public:
    std::string url;
};

}  // namespace QUVO_Base
