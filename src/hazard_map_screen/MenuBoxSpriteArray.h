/*
 * Declares a picture set whose key is a position in a list, counted from zero.
 */
#pragma once

#include <string>
#include <vector>

#include "hazard_map_screen/MenuBoxSpriteContainerBase.h"

namespace QUVO_Base {

// Pictures by position.
class MenuBoxSpriteArray : public MenuBoxSpriteContainerBase {
  public:
    // Must not change while CreateSprites is suspended in its loop.
    std::vector<std::string> resourceNames;
    std::vector<std::shared_ptr<platform::Sprite>> sprites;

    std::shared_ptr<platform::Sprite> GetSprite(int key) const override;
    platform::Task<> CreateSprites() override;
};

}  // namespace QUVO_Base
