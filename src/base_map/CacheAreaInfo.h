#pragma once

namespace QUVO_Base {

// The size of the area to store, in kilometres.
class CacheAreaInfo {
  public:
    float kilometer = 0;
};

}  // namespace QUVO_Base
