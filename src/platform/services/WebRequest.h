#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// A GET request: the body goes to memory, or straight to a file when downloadFilePath is set.
// Every request has limits, so a silent peer or an endless answer cannot hold it or fill the memory.
class WebRequest {
  public:
    static constexpr double kDefaultConnectTimeoutSeconds = 10;
    static constexpr double kDefaultStallSeconds = 30;
    static constexpr std::uint64_t kDefaultMaxBodyBytes = std::uint64_t{64} << 20;
    // A picture read for decoding: an icon or a legend.
    static constexpr std::uint64_t kMaxPictureBytes = std::uint64_t{16} << 20;

    std::string url;
    // Sent in this order. Values are never logged: they may hold credentials.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string downloadFilePath;
    // Seconds for the whole transfer; 0 waits as long as it takes.
    double timeoutSeconds = 0;
    // Seconds to connect, TLS included; 0 leaves libcurl's own limit.
    double connectTimeoutSeconds = kDefaultConnectTimeoutSeconds;
    // The transfer fails once no byte (header or body) has come for this long; 0 waits for ever.
    double stallSeconds = kDefaultStallSeconds;
    // The transfer fails once its body would grow past this many bytes, in memory or in the file.
    std::uint64_t maxBodyBytes = kDefaultMaxBodyBytes;

    WebRequest() = default;
    explicit WebRequest(std::string requestUrl) : url(std::move(requestUrl)) {}
    WebRequest(std::string requestUrl, std::uint64_t maxBytes) : url(std::move(requestUrl)), maxBodyBytes(maxBytes) {}

    // Replaces a header of the same name (names compare case-insensitively).
    void SetRequestHeader(std::string name, std::string value);

    // A URL is kept as it is; a file path becomes the file URI of its absolute path.
    static std::string ToAbsoluteUri(std::string_view pathOrUrl);
};

}  // namespace platform
