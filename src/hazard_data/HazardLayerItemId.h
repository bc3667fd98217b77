#pragma once

#include "hazard_data/HazardDataIdBase.h"

namespace QUVO_Base {

// One polygon or point: the row id of its database row.
class HazardLayerItemId : public HazardDataIdBase {
  public:
    explicit HazardLayerItemId(int value) : HazardDataIdBase(value) {}
    static HazardLayerItemId InvalidId() { return HazardLayerItemId(invalid); }
};

}  // namespace QUVO_Base
