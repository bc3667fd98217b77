/*
 * Loads a button's five localised pictures one after another and assigns them together once the
 * last is in. The base class starts Updating() and reads its result as applied or to be tried
 * again.
 */
#include "localisation/LocalizeButtonSprite.h"

#include "localisation/LocalizeResourceRepository.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/SpriteAsset.h"

namespace PelmoLib::Localize {
namespace {

platform::Task<std::shared_ptr<platform::Sprite>> LoadPicture(LocalizeResourceRepository& repository,
                                                               const std::string& name) {
    const auto asset = co_await repository.GetResource<platform::SpriteAsset>(name);
    co_return asset ? asset->sprite : nullptr;
}

}  // namespace

platform::Task<bool> LocalizeButtonSprite::Updating() {
    if (!btn) {
        btn = sceneObject().GetComponent<platform::Button>();
        img = sceneObject().GetComponent<platform::Image>();
    }
    if (!btn || !img || btn->transition != platform::Selectable::Transition::SpriteSwap) {
        co_return false;
    }
    const platform::Ref<LocalizeButtonSprite> self(this);
    // The pictures are collected in a copy, so the button keeps its old set during the waits.
    platform::SpriteState state = btn->spriteState;
    // Transparent while loading, so the previous picture does not show; the colour is restored at
    // the end.
    img->color = platform::Color(1.0f, 1.0f, 1.0f, 0.0f);
    auto& repository = Repository();
    auto normal = co_await LoadPicture(repository, resourceName);
    state.pressedSprite = co_await LoadPicture(repository, pressResourceName);
    state.selectedSprite = co_await LoadPicture(repository, selectedResourceName);
    state.highlightedSprite = co_await LoadPicture(repository, highlightedResourceName);
    state.disabledSprite = co_await LoadPicture(repository, disabledResourceName);
    // The object may be destroyed during a wait, so nothing of it is touched before this check.
    if (!self || !btn || !img) {
        co_return true;
    }
    img->sprite = std::move(normal);
    btn->spriteState = std::move(state);
    // Disabled and enabled again, the button draws its state with the new pictures.
    btn->SetEnabled(false);
    btn->SetEnabled(true);
    img->color = platform::Color::white();
    co_return true;
}

}  // namespace PelmoLib::Localize
