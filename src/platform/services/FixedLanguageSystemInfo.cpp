/*
 * Answers the language from the stored choice and forwards the platform query to the wrapped
 * device, which must not be null.
 */
#include "platform/services/FixedLanguageSystemInfo.h"

#include <utility>

namespace platform {

FixedLanguageSystemInfo::FixedLanguageSystemInfo(std::shared_ptr<const ISystemInfo> device, SystemLanguage language)
    : device_(std::move(device)), language_(language) {}

SystemLanguage FixedLanguageSystemInfo::Language() const { return language_; }

RuntimePlatform FixedLanguageSystemInfo::Platform() const { return device_->Platform(); }

}  // namespace platform
