/*
 * Turns a press into a synthetic pointer click, made for the scene's current event system and
 * offered to the click handlers of this object's hierarchy, so the normal click path runs.
 */
#include "app/PopUpCloseControl.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/ExecuteEvents.h"
#include "platform/engine/ui/IPointerClickHandler.h"

namespace QUVO_Base {

void PopUpCloseControl::Press() {
    platform::PointerEventData click(platform::EventSystem::current(sceneObject().scene()));
    platform::ExecuteEvents::ExecuteHierarchy<platform::IPointerClickHandler>(
        &sceneObject(), [&click](platform::IPointerClickHandler& handler) { handler.OnPointerClick(click); });
}

}  // namespace QUVO_Base
