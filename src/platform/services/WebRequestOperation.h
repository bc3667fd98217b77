#pragma once

#include <memory>

#include "platform/core/Task.h"
#include "platform/core/TaskCompletionSource.h"
#include "platform/services/WebRequest.h"
#include "platform/services/WebResponse.h"

namespace platform {

// A transfer in flight. The service that runs it sets its progress each frame and completes it on the
// main thread, so awaiters resume there.
class WebRequestOperation {
  public:
    explicit WebRequestOperation(WebRequest request) : request_(std::move(request)) {}
    WebRequestOperation(const WebRequestOperation&) = delete;
    WebRequestOperation& operator=(const WebRequestOperation&) = delete;

    const WebRequest& Request() const { return request_; }
    // Download progress from 0 to 1; 0 while the size is unknown, 1 once done.
    float DownloadProgress() const { return progress_; }
    bool IsDone() const { return done_; }

    // The response, whatever its result; ends with OperationCanceledException when the transfer was cancelled.
    Task<WebResponse> Completion() const { return completion_.GetTask(); }

    // Called by the service that runs the transfer.
    void SetProgress(float progress) { progress_ = progress; }
    void Complete(WebResponse response);
    void Cancel();

  private:
    WebRequest request_;
    TaskCompletionSource<WebResponse> completion_;
    float progress_ = 0;
    bool done_ = false;
};

}  // namespace platform
