#pragma once

#include <string>

#include "hazard_data/HazardCategoryId.h"
#include "hazard_data/HazardLayerItemId.h"
#include "hazard_data/LanguageTexts.h"
#include "platform/core/math/Vector2.h"

namespace QUVO_Base {

// One facility of an icon layer.
class PointInfoModel {
  public:
    PointInfoModel(HazardLayerItemId id, platform::Vector2 lonLat, std::string title, LanguageTexts infos,
                   HazardCategoryId categoryId)
        : id(id), lonLat(lonLat), title(std::move(title)), categoryId(categoryId), _infos(std::move(infos)) {}

    // The text in the current language order, resolved on every read; lines are separated by '/'.
    std::string infos() const;
    bool IsInfoEmpty() const { return _infos.empty(); }
    // A facility without a title cannot be selected.
    bool CanSelectable() const { return !title.empty(); }

    HazardLayerItemId id;
    platform::Vector2 lonLat;  // x longitude, y latitude
    std::string title;
    HazardCategoryId categoryId;

  private:
    LanguageTexts _infos;
};

}  // namespace QUVO_Base
