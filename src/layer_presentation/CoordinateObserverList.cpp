/*
 * Keeps a list of observers tied to one refresh request, and hands them a converter when a refresh
 * is pending. Observers are matched by address.
 */
#include "layer_presentation/CoordinateObserverList.h"

#include <algorithm>

namespace QUVO_Base {

void CoordinateObserverList::Add(ICoordinateConversionObserver& obs) {
    const bool known =
        std::any_of(observers_.begin(), observers_.end(), [&](const auto& e) { return e.first == &obs; });
    if (known) {
        return;
    }
    // The scoped subscription is stored beside its pointer, so erasing the entry in Remove also
    // ends the subscription.
    observers_.emplace_back(&obs, obs.OnRefreshRequest.SubscribeScoped(refreshRequest_));
}

void CoordinateObserverList::Remove(ICoordinateConversionObserver& obs) {
    const auto it = std::find_if(observers_.begin(), observers_.end(), [&](const auto& e) { return e.first == &obs; });
    if (it == observers_.end()) {
        return;
    }
    observers_.erase(it);
}

void CoordinateObserverList::Deliver(const ICoordinateConverter& converter) {
    if (!isRefreshCoordinateRequest) {
        return;
    }
    // Cleared before the calls, so a request raised while observers run stays pending for the next
    // Deliver.
    isRefreshCoordinateRequest = false;
    // A copy: an observer may add or remove observers while it is called.
    std::vector<ICoordinateConversionObserver*> observers;
    for (const auto& entry : observers_) {
        observers.push_back(entry.first);
    }
    for (ICoordinateConversionObserver* obs : observers) {
        obs->UpdateCoordinates(converter);
    }
}

}  // namespace QUVO_Base
