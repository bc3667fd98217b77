#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hazard_map_screen/MenuBoxController.h"
#include "hazard_map_screen/MenuBoxItemIndex.h"
#include "hazard_map_screen/MenuBoxItemState.h"
#include "hazard_map_screen/MenuBoxSettingBase.h"
#include "hazard_map_screen/MenuBoxSpriteContainerBase.h"
#include "platform/core/Event.h"
#include "platform/core/EventToken.h"
#include "platform/core/Task.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/HorizontalLayoutGroup.h"
#include "platform/engine/ui/Image.h"

namespace QUVO_Base {

// One menu bar: a row of boxes built from its settings. At most one box has its items unfolded; while one has,
// the full-screen background shows and a tap on it folds them. Every press is reported as a MenuBoxItemState.
class MenuBoxBarController : public platform::Component {
  public:
    platform::Ref<platform::HorizontalLayoutGroup> layoutGroup;
    platform::Ref<platform::Image> bgImage;
    std::vector<std::unique_ptr<MenuBoxSpriteContainerBase>> menuBoxSpriteContainers;
    // One per box in bar order; released once the bar is built.
    std::vector<std::unique_ptr<MenuBoxSettingBase>> menuBoxSettins;
    platform::Event<MenuBoxItemState> OnMenuBoxItemSelected;
    // Raised when CreateMenuBoxs has built boxes, which menuBoxCtrls then holds.
    platform::Event<> OnMenuBoxsCreated;
    std::vector<platform::Ref<MenuBoxController>> menuBoxCtrls;
    platform::Ref<MenuBoxController> currMenuBox;
    platform::Ref<MenuBoxController> lastSelectedMenuBox;

    // Fails without a layout group or when a sprite container fails; a box that fails is left out.
    platform::Task<> CreateMenuBoxs(float barHeight);

    void ResetMenu();
    void ChangeMenuBoxItemState(const MenuBoxItemState& state);
    void ChangeMenuBoxItemIndex(const MenuBoxItemIndex& index);
    void ChangeMenuBoxSprite(int menuBoxIndex, const std::string& spriteListId, int spriteKey);
    // 0 for a box index out of range.
    int GetMenuBoxSelectItemIdx(int menuBoxIdx) const;
    // -1 when no box was pressed.
    int GetMenuBoxSelectLastIdx() const;
    void BgClicked();
    // Loads every box's pictures again in the current language, one after another.
    platform::Task<> ReloadSprites();

  protected:
    void OnDestroy() override;

  private:
    void MenuBoxItemSelected(MenuBoxController* target, const MenuBoxController::MenuBoxState& state);
    void FoldCurrent();
    MenuBoxController* BoxAt(int index) const;

    std::vector<std::pair<platform::Ref<MenuBoxController>, platform::EventToken>> boxSubscriptions_;
};

}  // namespace QUVO_Base
