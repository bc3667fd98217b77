#pragma once

#include <string>

#include "hazard_data/HazardAreaModel.h"
#include "hazard_data/HazardCategoryId.h"
#include "hazard_data/HazardLayerMeta.h"

namespace QUVO_Base {

// A category of an area layer in words, in the current language, as every view names it: a flood depth class's
// text, else the category's name the layer's database gives; "" when there is neither.
class HazardCategoryText {
  public:
    static std::string Of(const HazardAreaModel& model, const HazardLayerMeta& meta, HazardCategoryId categoryId);
};

}  // namespace QUVO_Base
