#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "layer_presentation/ICoordinateConversionObserver.h"
#include "platform/core/Disposable.h"

namespace QUVO_Base {

// The subject side of the converter protocol, shared by the views: the observers in the order they were added, each
// subscribed to the subject's refresh request, and the pending-refresh flag. An observer removes itself before it
// goes; the subscriptions end with the list. Main thread only.
class CoordinateObserverList {
  public:
    explicit CoordinateObserverList(std::function<void()> refreshRequest)
        : refreshRequest_(std::move(refreshRequest)) {}
    CoordinateObserverList(const CoordinateObserverList&) = delete;
    CoordinateObserverList& operator=(const CoordinateObserverList&) = delete;

    // A second add of the same observer does nothing.
    void Add(ICoordinateConversionObserver& obs);
    void Remove(ICoordinateConversionObserver& obs);

    bool isRefreshCoordinateRequest = false;

    // When a refresh is pending: clears the flag, then hands the converter to every observer in order. An
    // observer's exception ends the delivery and propagates.
    void Deliver(const ICoordinateConverter& converter);

  private:
    std::function<void()> refreshRequest_;
    std::vector<std::pair<ICoordinateConversionObserver*, platform::Disposable>> observers_;
};

}  // namespace QUVO_Base
