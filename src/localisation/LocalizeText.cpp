/*
 * Writes the string found for the resource name into the text component and finishes without
 * waiting for anything.
 */
#include "localisation/LocalizeText.h"

#include "localisation/LocalizeResourceRepository.h"
#include "platform/engine/SceneObject.h"

namespace PelmoLib::Localize {

platform::Task<bool> LocalizeText::Updating() {
    if (!txt) {
        txt = sceneObject().GetComponent<platform::Text>();
    }
    if (txt) {
        txt->text = Repository().GetString(resourceName);
    }
    co_return true;
}

}  // namespace PelmoLib::Localize
