/*
 * Puts the texture of a localised sprite asset on a material.
 */
#include "localisation/LocalizeMaterial.h"

#include "localisation/LocalizeResourceRepository.h"
#include "platform/services/SpriteAsset.h"

namespace PelmoLib::Localize {

platform::Task<bool> LocalizeMaterial::Updating() {
    if (!material) {
        co_return true;
    }
    // The material is shared and outlives this element.
    const auto target = material;
    const auto asset = co_await Repository().GetResource<platform::SpriteAsset>(resourceName);
    if (asset && asset->sprite && asset->sprite->texture) {
        target->mainTexture = asset->sprite->texture;
    }
    // A missing picture counts as applied too, so it is not searched for again every frame.
    co_return true;
}

}  // namespace PelmoLib::Localize
