#pragma once

#include <map>
#include <string>

#include "platform/services/RuntimePlatform.h"

namespace QUVO_Base {

// How an app is launched: its deep link, and its store reference per platform.
class UrlSchemeInfo {
  public:
    std::string urlScheme;
    std::map<platform::RuntimePlatform, std::string> storeUrlDict;
};

}  // namespace QUVO_Base
