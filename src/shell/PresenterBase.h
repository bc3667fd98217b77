#pragma once

#include "platform/engine/Component.h"

namespace PelmoLib::Presenters {

// Base of the scene's presenters: initialises once (the flag is set before the work, so a failed initialisation is
// not retried) and releases through Dispose().
class PresenterBase : public platform::Component {
  public:
    void Initialize() {
        if (isInit) {
            return;
        }
        isInit = true;
        Initializing();
    }
    virtual void Dispose() {}

  protected:
    virtual void Initializing() {}

    bool isInit = false;
};

}  // namespace PelmoLib::Presenters
