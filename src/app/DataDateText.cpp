/*
 * Fills a text component with the localised sentence holding the main database's date, or with the
 * unknown-date sentence when there is no repository or the date it gives is empty.
 */
#include "app/DataDateText.h"

#include "localisation/LocalizeResourceRepository.h"
#include "platform/core/CompositeFormat.h"
#include "platform/engine/SceneObject.h"

namespace QUVO_Base {

platform::Task<bool> DataDateText::Updating() {
    if (!txt) {
        txt = sceneObject().GetComponent<platform::Text>();
    }
    const std::string date = hzLyrRepo != nullptr ? hzLyrRepo->GetMainDbDate() : "";
    if (txt) {
        txt->text = date.empty() ? Repository().GetString("Init_DataDateUnknown")
                                 : platform::CompositeFormat(Repository().GetString("Init_DataDate"), {date});
    }
    co_return true;
}

}  // namespace QUVO_Base
