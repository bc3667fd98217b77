#pragma once

#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "hazard_map_screen/MenuBoxSpriteContainerBase.h"

namespace QUVO_Base {

// Pictures by key.
class MenuBoxSpriteDictionary : public MenuBoxSpriteContainerBase {
  public:
    struct ResourceInfo {
        int key = 0;
        std::string resourceName;
    };

    std::vector<ResourceInfo> resoruceInfos;
    tsl::ordered_map<int, std::shared_ptr<platform::Sprite>> sprites;

    std::shared_ptr<platform::Sprite> GetSprite(int key) const override;
    // A key given twice keeps its first picture.
    platform::Task<> CreateSprites() override;
};

}  // namespace QUVO_Base
