/*
 * Loads pictures through the factory and looks them up by integer key, which may be sparse or
 * negative.
 */
#include "hazard_map_screen/MenuBoxSpriteDictionary.h"

#include "hazard_map_screen/MenuBoxFactory.h"

namespace QUVO_Base {

std::shared_ptr<platform::Sprite> MenuBoxSpriteDictionary::GetSprite(int key) const {
    const auto found = sprites.find(key);
    // Null means either an unknown key or a picture that was not found.
    return found != sprites.end() ? found->second : nullptr;
}

platform::Task<> MenuBoxSpriteDictionary::CreateSprites() {
    for (const auto& info : resoruceInfos) {
        auto sprite = co_await MenuBoxFactory::LoadMenuBoxSprite(info.resourceName);
        sprites.emplace(info.key, std::move(sprite));
    }
}

}  // namespace QUVO_Base
