#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/services/IWebRequestService.h"

namespace QUVO_Base {

// Advances the web requests once per frame, before the frame's task continuations run.
class WebRequestUpdater : public platform::Component {
  public:
    std::shared_ptr<platform::IWebRequestService> web;

  protected:
    void Update() override { web->Update(); }
};

}  // namespace QUVO_Base
