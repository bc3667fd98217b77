#pragma once

#include <string>

namespace platform {

// Whether the Linux desktop has an application for links of a URL scheme, as its MIME defaults say: an entry for
// "x-scheme-handler/<scheme>" in a mimeapps.list (config and data folders of the XDG base directories) that names
// an installed desktop file, or an installed desktop file that lists that type. Hidden desktop files count as
// absent.
class DesktopSchemeHandlers {
  public:
    static bool HasHandler(const std::string& scheme);
};

}  // namespace platform
