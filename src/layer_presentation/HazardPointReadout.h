#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hazard_data/HazardAreaModel.h"
#include "hazard_data/HazardCategoryId.h"
#include "hazard_data/HazardLayerId.h"
#include "hazard_data/HazardLayerMeta.h"
#include "hazard_data/HazardLayerType.h"
#include "layer_presentation/LoadedHazardArea.h"
#include "platform/core/math/Vector2.h"

namespace QUVO_Base {

// What each shown area layer says about one point: the category it lies in, no hazard area where the layer's data
// are loaded and no polygon holds it, or no data where they are not loaded.
class HazardPointReadout {
  public:
    enum class Answer { Category, NoHazardArea, NoData };

    struct Line {
        HazardLayerId layerId = HazardLayerId::InvalidId();
        HazardLayerType layerType = HazardLayerType::None;
        Answer answer = Answer::NoData;
        HazardCategoryId categoryId = HazardCategoryId::InvalidId();
        // The category in words in the current language: as HazardCategoryText gives it.
        std::string categoryText;
    };

    // The area models' loaded parts as the map shows them at this zoom, in the models' order; coverages and models
    // pair by index, and a missing model covers nothing.
    static LoadedHazardArea LoadedAreaOf(const std::vector<std::shared_ptr<HazardAreaModel>>& areaMdls,
                                         const std::vector<HazardLayerMeta>& metas, float mapZoom);
    // One line per model, in order, missing models left out; metas and the loaded area's layers pair with the models
    // by index (the loaded area as LoadedAreaOf gives it for the same models).
    static std::vector<Line> Read(const std::vector<std::shared_ptr<HazardAreaModel>>& areaMdls,
                                  const std::vector<HazardLayerMeta>& metas, const LoadedHazardArea& loaded,
                                  platform::Vector2 point);
};

}  // namespace QUVO_Base
