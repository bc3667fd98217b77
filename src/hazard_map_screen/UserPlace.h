#pragma once

#include <optional>

#include "ar_view/DevicesServiceRepository.h"
#include "hazard_map_screen/AppServiceRepository.h"
#include "platform/core/math/Vector2.h"

namespace QUVO_Base {

// Where the user is, as far as the screen knows: the last fix while positioning is on and running. The map follows
// the fixes, but the user may have dragged it elsewhere since.
class UserPlace {
  public:
    // Either repository may be missing; then nothing is known.
    static std::optional<platform::Vector2> Of(const AppServiceRepository* appSvsRepo,
                                               const DevicesServiceRepository* deviceSvsRepo);
};

}  // namespace QUVO_Base
