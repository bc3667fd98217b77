#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// An HTTP server on 127.0.0.1 at a free port, answering from a table of paths on its own thread.
// Unknown paths answer 404. It records every request it receives.
class LocalHttpServer {
  public:
    struct RecordedRequest {
        std::string path;
        std::vector<std::pair<std::string, std::string>> headers;
        // The value of the first header of that name (names compare case-insensitively).
        std::optional<std::string> Header(std::string_view name) const;
    };

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // "http://127.0.0.1:<port>" followed by path.
    std::string Url(std::string_view path = "") const;

    void Serve(const std::string& path, std::string body, int status = 200);
    // An HTML page, for a web view to show rather than download.
    void ServePage(const std::string& path, std::string html);
    void ServeRedirect(const std::string& path, const std::string& location);
    // Sends the first half of the body, then waits until ReleaseHeld() before sending the rest.
    void ServeHeld(const std::string& path, std::string body);
    // Sends the status line and headers (announcing 1000 bytes), then nothing until ReleaseHeld(), which drops
    // the connection.
    void ServeStalled(const std::string& path);
    // Sends the body in pieces of about equal size with a pause before each piece after the first.
    void ServeTrickle(const std::string& path, std::string body, int pieces, std::chrono::milliseconds pause);
    // Accepts the request and sends nothing at all until ReleaseHeld(), which answers 503.
    void ServeSilent(const std::string& path);
    void ReleaseHeld();
    // Streams size filler bytes without holding them, with a Content-Length or chunked; LargeBytesSent()
    // counts what all such answers have handed to their connections.
    void ServeLarge(const std::string& path, std::uint64_t size, bool announceLength);
    std::uint64_t LargeBytesSent() const;
    // Every answer starts this long after its request arrived, as a distant server's would.
    void SetResponseDelay(std::chrono::milliseconds delay);
    // Every request without "Authorization: <value>" answers 401.
    void RequireAuthorization(std::string value);

    std::vector<RecordedRequest> Requests() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
