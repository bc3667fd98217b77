/*
 * Finds the text component on first use, keeps it, and writes the name from the dictionary on
 * every update.
 */
#include "app/LocalizedNameText.h"

#include "localisation/LocalizeResourceRepository.h"
#include "platform/engine/SceneObject.h"

namespace QUVO_Base {

platform::Task<bool> LocalizedNameText::Updating() {
    if (!txt) {
        txt = sceneObject().GetComponent<platform::Text>();
    }
    if (txt) {
        txt->text = Repository().GetStringByDictionary(names);
    }
    co_return true;
}

}  // namespace QUVO_Base
