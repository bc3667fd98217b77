#pragma once

#include <memory>
#include <string>

#include "platform/core/Task.h"
#include "platform/engine/Sprite.h"

namespace QUVO_Base {

// An extra set of pictures for boxes, found by its id (for example the chosen flood layer's pictures).
class MenuBoxSpriteContainerBase {
  public:
    virtual ~MenuBoxSpriteContainerBase() = default;

    std::string id;
    const std::string& Id() const { return id; }

    // None for a key it does not hold.
    virtual std::shared_ptr<platform::Sprite> GetSprite(int key) const = 0;
    // Loads the pictures one after another as localised resources; a failure fails the operation.
    virtual platform::Task<> CreateSprites() = 0;
};

}  // namespace QUVO_Base
