#pragma once

#include <memory>

#include "platform/services/IWebRequestService.h"

namespace platform {

// The web request service on libcurl's multi interface. Main thread only; TLS peers are verified, and
// only http, https and file URLs are fetched (redirects to http and https only).
class CurlWebRequestService : public IWebRequestService {
  public:
    static constexpr const char* userAgent = "hazardmap/1.0";

    CurlWebRequestService();
    // Cancels the transfers still running.
    ~CurlWebRequestService() override;
    CurlWebRequestService(const CurlWebRequestService&) = delete;
    CurlWebRequestService& operator=(const CurlWebRequestService&) = delete;

    std::shared_ptr<WebRequestOperation> Send(WebRequest request, CancellationToken token = {}) override;
    void Update() override;

    // Blocks until a transfer has activity or timeoutMs pass: lets a loop without a display pump
    // frames without spinning.
    void Wait(int timeoutMs);

    std::size_t RunningCount() const;

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform
