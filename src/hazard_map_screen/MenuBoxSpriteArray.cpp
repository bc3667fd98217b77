/*
 * Loads pictures in the order of their names and returns them by position, with null outside the
 * range.
 */
#include "hazard_map_screen/MenuBoxSpriteArray.h"

#include "hazard_map_screen/MenuBoxFactory.h"

namespace QUVO_Base {

std::shared_ptr<platform::Sprite> MenuBoxSpriteArray::GetSprite(int key) const {
    return key >= 0 && key < static_cast<int>(sprites.size()) ? sprites[static_cast<std::size_t>(key)] : nullptr;
}

platform::Task<> MenuBoxSpriteArray::CreateSprites() {
    for (const auto& name : resourceNames) {
        // A missing picture is stored as null, keeping later positions aligned.
        sprites.push_back(co_await MenuBoxFactory::LoadMenuBoxSprite(name));
    }
}

}  // namespace QUVO_Base
