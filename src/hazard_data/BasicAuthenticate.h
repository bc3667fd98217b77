#pragma once

#include <optional>
#include <string>

namespace QUVO_Base {

// The HTTP Basic credentials value (RFC 7617): "Basic " + Base64 of the ISO-8859-1 bytes of
// user + ":" + password, or nothing when either is absent or empty. The texts are UTF-8; a character
// outside ISO-8859-1 throws platform::ArgumentException (the message never holds the credentials).
std::optional<std::string> BasicAuthenticate(const std::optional<std::string>& username,
                                             const std::optional<std::string>& password);

}  // namespace QUVO_Base
