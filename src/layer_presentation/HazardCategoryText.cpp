/*
 * Picks a category's text by asking the model's runtime type first and the layer's metadata
 * second, and ends in an empty string rather than an error.
 */
#include "layer_presentation/HazardCategoryText.h"

#include "hazard_data/HazardFloodDepthAreaModel.h"
#include "localisation/LocalizeResourceRepository.h"

namespace QUVO_Base {

std::string HazardCategoryText::Of(const HazardAreaModel& model, const HazardLayerMeta& meta,
                                   HazardCategoryId categoryId) {
    // A flood model that lacks this class falls through to the metadata lookup.
    if (const auto* flood = dynamic_cast<const HazardFloodDepthAreaModel*>(&model)) {
        if (const auto depth = flood->floodDepthModel(categoryId)) {
            return depth->infos();
        }
    }
    const auto names = meta.categoryTexts.find(categoryId.value());
    if (names == meta.categoryTexts.end()) {
        return "";
    }
    return PelmoLib::Localize::LocalizeResourceRepository::Instance().GetStringByDictionary(names->second);
}

}  // namespace QUVO_Base
