#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hazard_map_screen/MenuBoxInfo.h"
#include "hazard_map_screen/MenuBoxItemController.h"
#include "hazard_map_screen/MenuBoxItemState.h"
#include "platform/core/Event.h"
#include "platform/core/EventToken.h"
#include "platform/core/Task.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"

namespace QUVO_Base {

// One box of a menu bar, on its button. A button reports its code, a toggle flips and reports its state, a group
// unfolds its items in a column above the box; a radio group remembers the chosen item and shows its picture.
class MenuBoxController : public platform::Component {
  public:
    struct MenuBoxState {
        // An item was pressed, not the box.
        bool isItem = false;
        MenuItemCode itemCode = MenuItemCode::None;
        std::string customCode;
    };

    std::vector<platform::Ref<MenuBoxItemController>> menuBoxItemCtrls;
    platform::Event<MenuBoxController*, MenuBoxState> OnItemSelected;
    platform::Ref<platform::Button> menuButton;
    MenuBoxInfo menuBoxInfo;
    platform::Ref<platform::RectTransform> rectTransform;
    platform::Ref<MenuBoxItemController> selectedItem;

    void Create(platform::Button& button, MenuBoxInfo info, std::vector<platform::Ref<MenuBoxItemController>> items);

    bool isToggleOn() const { return _isToggleOn; }
    // The box shows its selected picture while on, its normal picture while off.
    void SetIsToggleOn(bool value);
    bool isShowItems() const { return _isShowItems; }
    void SetIsShowItems(bool value);
    // The chosen item's position, -1 when none.
    int SelectedItemIdx() const;

    void ResetMenu();
    // Shows a state without a press: a matching toggle takes its on/off silently; matching radio items are
    // selected as if pressed.
    void ChangeMenuBoxItemState(const MenuBoxItemState& state);
    void ChangeMenuBoxItemIndex(int idx, bool toggleOn);
    void SetMenuBoxSprite(const std::shared_ptr<platform::Sprite>& picture);
    // Loads the pictures of the box and its items again in the current language and shows them as the state is.
    platform::Task<> ReloadSprites();

    // The box's code, kind, toggle state, whether it is unfolded and its chosen item.
    void Dump(nlohmann::json& out) const override;

    // A press of the box.
    void MenuBoxSelected();
    // A press of an item (or a selection as if pressed).
    void MenuBoxItemSelected(MenuBoxItemController* item);

  protected:
    virtual void ChangeMenuBoxItem(MenuBoxItemController& itemCtrl);
    void OnDestroy() override;

  private:
    void ChangeMenuBox();
    struct ItemColumns {
        int rows;
        // From one column to the next, in the box's units.
        float step;
    };
    void ShowItems(bool isShow);
    ItemColumns FitItemColumns(platform::Vector2 size) const;
    void ShowSprite(const std::shared_ptr<platform::Sprite>& picture);

    bool _isToggleOn = false;
    bool _isShowItems = false;
    std::vector<platform::EventToken> itemSubscriptions_;
};

}  // namespace QUVO_Base
