/*
 * Hides the image with zero alpha, awaits the picture asset, then assigns its sprite and shows the
 * image again in full white.
 */
#include "localisation/LocalizeSprite.h"

#include "localisation/LocalizeResourceRepository.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/SpriteAsset.h"

namespace PelmoLib::Localize {

platform::Task<bool> LocalizeSprite::Updating() {
    if (!img) {
        img = sceneObject().GetComponent<platform::Image>();
    }
    if (!img) {
        co_return true;
    }
    const platform::Ref<LocalizeSprite> self(this);
    img->color = platform::Color(1.0f, 1.0f, 1.0f, 0.0f);
    const auto asset = co_await Repository().GetResource<platform::SpriteAsset>(resourceName);
    // Either object may have gone during the await, so both references are checked before anything
    // is touched.
    if (!self || !img) {
        co_return true;
    }
    img->sprite = asset ? asset->sprite : nullptr;
    if (useNativeSize) {
        img->SetNativeSize();
    }
    img->color = platform::Color::white();
    co_return true;
}

}  // namespace PelmoLib::Localize
