#pragma once

namespace QUVO_Base {

// Base of every service: initialises once (the flag is set before the work, so a failed initialisation is not
// retried) and releases through Dispose().
class ServiceBase {
  public:
    virtual ~ServiceBase() = default;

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

}  // namespace QUVO_Base
