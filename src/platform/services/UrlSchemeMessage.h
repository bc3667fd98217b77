#pragma once

#include <string>

namespace platform {

// A navigation the web view held back because its scheme is intercepted.
struct UrlSchemeMessage {
    std::string url;  // the whole address
    std::string scheme;
    std::string message;  // the address's path part
};

}  // namespace platform
