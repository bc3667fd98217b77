#pragma once

#include <functional>

#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/BaseEventData.h"
#include "platform/engine/ui/EventTrigger.h"
#include "platform/engine/ui/EventTriggerType.h"

namespace PelmoLib::Views::Utils {

// Click and pointer handlers registered on an object through an event trigger.
class EventTrggerUtility {
  public:
    using Callback = std::function<void(platform::BaseEventData&)>;

    static platform::EventTrigger& AddEventTrgger(platform::SceneObject& gameObj);
    static void AddEntry(platform::EventTrigger& evtTgr, platform::EventTriggerType evtType, Callback callBack);
    // Drops the entries of the type, then the trigger itself (at the end of the frame).
    static void RemoveEntry(platform::SceneObject& gameObj, platform::EventTriggerType evtType);
    static void RemoveEventTrgger(platform::SceneObject& gameObj);
};

}  // namespace PelmoLib::Views::Utils
