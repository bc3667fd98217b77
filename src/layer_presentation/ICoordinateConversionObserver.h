#pragma once

#include "layer_presentation/ICoordinateConverter.h"
#include "platform/core/Event.h"

namespace QUVO_Base {

// Whatever draws geographic content in a view: it re-places its content on every converter it receives, and raises
// OnRefreshRequest when its content changed and needs a converter again.
class ICoordinateConversionObserver {
  public:
    virtual ~ICoordinateConversionObserver() = default;

    virtual void UpdateCoordinates(const ICoordinateConverter& converter) = 0;

    platform::Event<> OnRefreshRequest;
};

}  // namespace QUVO_Base
