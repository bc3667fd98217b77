#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// A GET request: the body goes to memory, or straight to a file when downloadFilePath is set.
class WebRequest {
  public:
    std::string url;
    // Sent in this order. Values are never logged: they may hold credentials.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string downloadFilePath;
    // Seconds for the whole transfer; 0 waits as long as it takes.
    double timeoutSeconds = 0;

    WebRequest() = default;
    explicit WebRequest(std::string requestUrl) : url(std::move(requestUrl)) {}

    // Replaces a header of the same name (names compare case-insensitively).
    void SetRequestHeader(std::string name, std::string value);

    // A URL is kept as it is; a file path becomes the file URI of its absolute path.
    static std::string ToAbsoluteUri(std::string_view pathOrUrl);
};

}  // namespace platform
