#pragma once

#include <memory>

#include "platform/services/ISystemInfo.h"

namespace platform {

// The device's system information with its language replaced by a chosen one (the --lang option),
// so that every reader of the system language follows the choice.
class FixedLanguageSystemInfo final : public ISystemInfo {
  public:
    FixedLanguageSystemInfo(std::shared_ptr<const ISystemInfo> device, SystemLanguage language);

    SystemLanguage Language() const override;
    RuntimePlatform Platform() const override;

  private:
    std::shared_ptr<const ISystemInfo> device_;
    SystemLanguage language_;
};

}  // namespace platform
