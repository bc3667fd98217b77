#pragma once

#include "layer_presentation/ICoordinateConversionObserver.h"

namespace QUVO_Base {

// A view that hands its converter to its observers, once per frame after a refresh was requested.
class ICoordinateConversionSubject {
  public:
    virtual ~ICoordinateConversionSubject() = default;

    virtual void AddObserver(ICoordinateConversionObserver& obs) = 0;
    virtual void RemoveObserver(ICoordinateConversionObserver& obs) = 0;
    virtual void RefreshCoordinateRequest() = 0;
};

}  // namespace QUVO_Base
