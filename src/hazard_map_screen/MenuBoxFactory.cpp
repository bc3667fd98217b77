/*
 * Turns a box's setting into scene objects: a tinted button carrying a MenuBoxController, with
 * item buttons beneath it when the setting is a group. The box's picture and button come first,
 * then the setting's concrete class decides which further pictures and codes are gathered.
 * MenuBoxController::Create receives the finished info and items in one step at the end. Picture
 * loading is asynchronous, so creation is a coroutine, while the helpers that assemble buttons and
 * items run synchronously on pictures already loaded.
 */
#include "hazard_map_screen/MenuBoxFactory.h"

#include <utility>
#include <vector>

#include "hazard_map_screen/MenuBoxButtonSetting.h"
#include "hazard_map_screen/MenuBoxGroupSetting.h"
#include "localisation/LocalizeResourceRepository.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/services/SpriteAsset.h"

namespace QUVO_Base {

using platform::Ref;
using platform::Sprite;
using platform::Task;

// The coroutine keeps setting and parent as references across its awaits, so the caller must keep
// both alive until the task has finished.
Task<Ref<MenuBoxController>> MenuBoxFactory::CreateMenuBoxCtrl(const MenuBoxSettingBase& setting,
                                                               platform::SceneObject& parent) {
    // Loaded before the button exists, so a failure here leaves no scene object to remove.
    auto boxSprite = co_await LoadMenuBoxSprite(setting.normalResourceName);
    Ref<platform::Button> button = &CreateColorTintButton(boxSprite, parent);
    button->sceneObject().name = "menuBox_" + setting.menuBoxName;
    Ref<MenuBoxController> box = &button->sceneObject().AddComponent<MenuBoxController>();
    MenuBoxInfo info;
    std::vector<Ref<MenuBoxItemController>> items;
    // A box whose pictures fail is left out whole.
    try {
    // A group gets no selected picture and keeps item code None, because its codes belong to the
    // items.
    if (const auto* group = dynamic_cast<const MenuBoxGroupSetting*>(&setting)) {
        for (const auto& itemSetting : group->menuBoxItemSettings) {
            // Awaiting the pictures in turn keeps the items in setting order, which is the order
            // in which Create receives them.
            auto normal = co_await LoadMenuBoxSprite(itemSetting.normalResourceName);
            auto selected = co_await LoadMenuBoxSprite(itemSetting.selectedResourceName);
            items.emplace_back(&CreateMenuBoxItemCtrl(itemSetting, button->sceneObject(), normal, selected));
        }
        info.normalResourceName = setting.normalResourceName;
        info.menuBoxType = group->isRadioGroup ? MenuBoxType::RadioGroup : MenuBoxType::ButtonGroup;
        info.normalSprite = boxSprite;
    } else if (const auto* plain = dynamic_cast<const MenuBoxButtonSetting*>(&setting)) {
        info.normalSprite = boxSprite;
        info.selectedSprite = co_await LoadMenuBoxSprite(plain->selectedResourceName);
        info.normalResourceName = setting.normalResourceName;
        info.selectedResourceName = plain->selectedResourceName;
        info.menuBoxType = plain->isToggleButton ? MenuBoxType::Toggle : MenuBoxType::Button;
        info.itemCode = plain->itemCode;
        info.itemCustomCode = plain->itemCustomCode;
    } else {
        throw platform::InvalidOperationException("Unknown menu box setting: " + setting.menuBoxName);
    }
    } catch (...) {
        // Item buttons built so far hang under this button's object. The exception is rethrown, so
        // the caller still learns why there is no box.
        platform::Scene::DestroyImmediate(button->sceneObject());
        throw;
    }
    box->Create(*button, std::move(info), std::move(items));
    co_return box;
}

Task<std::shared_ptr<Sprite>> MenuBoxFactory::LoadMenuBoxSprite(std::string resourceName) {
    auto asset = co_await PelmoLib::Localize::LocalizeResourceRepository::Instance().GetResource<platform::SpriteAsset>(
        std::move(resourceName));
    // A missing asset yields a null picture instead of an exception, so the box or item is still
    // built, with no sprite on its image.
    co_return asset ? asset->sprite : nullptr;
}

MenuBoxItemController& MenuBoxFactory::CreateMenuBoxItemCtrl(const MenuBoxItemSetting& itemSetting,
                                                             platform::SceneObject& parent,
                                                             std::shared_ptr<Sprite> normalSprite,
                                                             std::shared_ptr<Sprite> selectedSprite) {
    // The picture is passed by copy here because the same pointer is moved into the item's info
    // below; both then share one sprite.
    auto& button = CreateColorTintButton(normalSprite, parent);
    button.sceneObject().name = ItemObjectName(itemSetting);
    auto& item = button.sceneObject().AddComponent<MenuBoxItemController>();
    MenuBoxItemInfo info;
    info.itemType = itemSetting.itemType;
    info.normalSprite = std::move(normalSprite);
    info.selectedSprite = std::move(selectedSprite);
    info.itemCode = itemSetting.itemCode;
    info.itemCustomCode = itemSetting.itemCustomCode;
    info.normalResourceName = itemSetting.normalResourceName;
    info.selectedResourceName = itemSetting.selectedResourceName;
    item.Create(button, std::move(info));
    return item;
}

// Also used for item buttons, where parent is the box's own object. The picture may be null.
platform::Button& MenuBoxFactory::CreateColorTintButton(std::shared_ptr<Sprite> picture, platform::SceneObject& parent) {
    auto& rect = platform::RectTransform::Create(parent.scene(), "button", nullptr);
    rect.sceneObject().SetLayer(parent.layer());
    rect.SetParent(&parent.transform(), false);
    auto& image = rect.sceneObject().AddComponent<platform::Image>();
    image.sprite = std::move(picture);
    auto& button = rect.sceneObject().AddComponent<platform::Button>();
    button.transition = platform::Selectable::Transition::ColorTint;
    // The tint colours act on this image, so the button needs it as its target.
    button.targetGraphic = &image;
    // White leaves the picture's own colours unchanged when multiplied, so pressing is the one
    // state that alters the look.
    button.colors.normalColor = platform::Color::white();
    button.colors.highlightedColor = platform::Color::white();
    button.colors.selectedColor = platform::Color::white();
    button.colors.disabledColor = platform::Color::white();
    button.colors.pressedColor = pressedColor;
    button.colors.colorMultiplier = 1.0f;
    // With no fade time the grey appears and disappears at once.
    button.colors.fadeDuration = 0.0f;
    return button;
}

// AddHazardLayer with custom code "3" becomes "menuItem_AddHazardLayer_3"; GotoTop without one
// becomes "menuItem_GotoTop".
std::string MenuBoxFactory::ItemObjectName(const MenuBoxItemSetting& itemSetting) {
    std::string name = "menuItem_" + MenuItemCodeName(itemSetting.itemCode);
    if (!itemSetting.itemCustomCode.empty()) {
        name += "_" + itemSetting.itemCustomCode;
    }
    return name;
}

}  // namespace QUVO_Base
