/*
 * Attaches callbacks to scene objects through event trigger components and takes them off again.
 * Removal empties the matching entries at once and only then hands the component to the scene for
 * destruction, so those callbacks are already gone while the component waits.
 */
#include "pelmolib/EventTrggerUtility.h"

#include <algorithm>

#include "platform/engine/Scene.h"

namespace PelmoLib::Views::Utils {

namespace {

// Clears the callbacks before erasing, so an entry still held elsewhere has no handlers left. The
// match runs twice on an entry and must give the same answer both times.
void RemoveEntries(platform::EventTrigger& trigger,
                   const std::function<bool(const platform::EventTrigger::Entry&)>& match) {
    for (auto& entry : trigger.triggers) {
        if (match(*entry)) {
            entry->callback.Clear();
        }
    }
    std::erase_if(trigger.triggers, [&](const auto& entry) { return match(*entry); });
}

}  // namespace

platform::EventTrigger& EventTrggerUtility::AddEventTrgger(platform::SceneObject& gameObj) {
    auto& trigger = gameObj.AddComponent<platform::EventTrigger>();
    trigger.triggers.clear();
    return trigger;
}

void EventTrggerUtility::AddEntry(platform::EventTrigger& evtTgr, platform::EventTriggerType evtType,
                                  Callback callBack) {
    evtTgr.AddEntry(evtType).callback.Subscribe(std::move(callBack));
}

void EventTrggerUtility::RemoveEntry(platform::SceneObject& gameObj, platform::EventTriggerType evtType) {
    auto* trigger = gameObj.GetComponent<platform::EventTrigger>();
    if (trigger == nullptr) {
        return;
    }
    RemoveEntries(*trigger, [evtType](const auto& entry) { return entry.eventID == evtType; });
    // The whole component goes, so entries of other types are lost with it.
    platform::Scene::Destroy(*trigger);
}

void EventTrggerUtility::RemoveEventTrgger(platform::SceneObject& gameObj) {
    auto* trigger = gameObj.GetComponent<platform::EventTrigger>();
    if (trigger == nullptr) {
        return;
    }
    RemoveEntries(*trigger, [](const auto&) { return true; });
    platform::Scene::Destroy(*trigger);
}

}  // namespace PelmoLib::Views::Utils
