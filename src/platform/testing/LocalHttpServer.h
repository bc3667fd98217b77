#pragma once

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
    void ServeRedirect(const std::string& path, const std::string& location);
    // Sends the first half of the body, then waits until ReleaseHeld() before sending the rest.
    void ServeHeld(const std::string& path, std::string body);
    void ReleaseHeld();
    // Every request without "Authorization: <value>" answers 401.
    void RequireAuthorization(std::string value);

    std::vector<RecordedRequest> Requests() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
