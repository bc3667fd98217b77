#pragma once

#include <functional>
#include <memory>

#include "platform/core/CancellationToken.h"
#include "platform/core/Task.h"
#include "platform/services/WebRequest.h"
#include "platform/services/WebRequestOperation.h"
#include "platform/services/WebResponse.h"

namespace platform {

// HTTP(S) and file:// GET requests, run by the frame loop: Update() advances every transfer without
// blocking and completes the finished ones on the main thread.
class IWebRequestService {
  public:
    virtual ~IWebRequestService() = default;

    // Starts the transfer. Throws ArgumentException for a URL or header that cannot be sent and
    // IOException when the download file cannot be created. Cancelling the token aborts the transfer.
    // A peer quiet for longer than the request's stall limit ends it with a connection error, a body
    // past its cap with a data error; a file written so far stays.
    virtual std::shared_ptr<WebRequestOperation> Send(WebRequest request, CancellationToken token = {}) = 0;

    // Called by the frame loop once per frame.
    virtual void Update() = 0;

    // Sends the request and awaits it, passing each frame's progress to onProgress. A connection,
    // HTTP status or data error fails the task with HttpException carrying the status and error text;
    // cancellation with OperationCanceledException.
    Task<WebResponse> SendAsync(WebRequest request, CancellationToken token = {},
                                std::function<void(float)> onProgress = {});
};

}  // namespace platform
