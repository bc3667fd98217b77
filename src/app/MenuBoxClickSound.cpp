/*
 * Waits until the bar has boxes, then subscribes the button sound to the menu buttons and item
 * buttons found there.
 */
#include "app/MenuBoxClickSound.h"

#include "pelmolib/SoundController.h"

namespace QUVO_Base {

void MenuBoxClickSound::LateUpdate() {
    if (hooked_ || !bar || bar->menuBoxCtrls.empty()) {
        return;
    }
    // Set once boxes are found, so later frames do not subscribe again and double the sound.
    hooked_ = true;
    using PelmoLib::Views::SoundController;
    const auto click = [] { SoundController::PlayOneShot(SoundController::AudioType::SE_BtnDef); };
    for (const auto& box : bar->menuBoxCtrls) {
        if (!box) {
            continue;
        }
        box->menuButton->onClick.Subscribe(click);
        for (const auto& item : box->menuBoxItemCtrls) {
            item->itemButton->onClick.Subscribe(click);
        }
    }
}

}  // namespace QUVO_Base
