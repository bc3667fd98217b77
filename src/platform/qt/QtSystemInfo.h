#pragma once

#include <QLocale>

#include "platform/services/ISystemInfo.h"

namespace platform {

// The system language from Qt's locale and the platform Qt was built for.
class QtSystemInfo final : public ISystemInfo {
  public:
    SystemLanguage Language() const override;
    RuntimePlatform Platform() const override;

    // Chinese is told apart by its script (Qt fills in the usual one: traditional for Taiwan and Hong Kong);
    // a language without a name of its own, and the C locale, are Unknown.
    static SystemLanguage FromLocale(const QLocale& locale);
};

}  // namespace platform
