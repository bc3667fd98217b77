#pragma once

#include "hazard_data/HazardDataIdBase.h"

namespace QUVO_Base {

// A layer or sub-layer.
class HazardLayerId : public HazardDataIdBase {
  public:
    explicit HazardLayerId(int value) : HazardDataIdBase(value) {}
    static HazardLayerId InvalidId() { return HazardLayerId(invalid); }
};

}  // namespace QUVO_Base
