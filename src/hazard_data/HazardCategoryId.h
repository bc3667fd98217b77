#pragma once

#include "hazard_data/HazardDataIdBase.h"

namespace QUVO_Base {

// A category within a layer.
class HazardCategoryId : public HazardDataIdBase {
  public:
    explicit HazardCategoryId(int value) : HazardDataIdBase(value) {}
    static HazardCategoryId InvalidId() { return HazardCategoryId(invalid); }
};

}  // namespace QUVO_Base
