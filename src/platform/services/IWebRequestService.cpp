/*
 * Builds an awaitable request on top of Send: it polls progress if a callback was given, then
 * awaits completion and turns an unsuccessful response into an HttpException.
 */
#include "platform/services/IWebRequestService.h"

#include "platform/core/Delays.h"
#include "platform/core/Exceptions.h"

namespace platform {

Task<WebResponse> IWebRequestService::SendAsync(WebRequest request, CancellationToken token,
                                                std::function<void(float)> onProgress) {
    const auto operation = Send(std::move(request), token);
    if (onProgress) {
        co_await WaitWhile(
            [&] {
                // Reported before the done check, so the poll that ends the wait also delivers the
                // final progress.
                onProgress(operation->DownloadProgress());
                return !operation->IsDone();
            },
            token);
    }
    WebResponse response = co_await operation->Completion();
    if (!response.IsSuccess()) {
        throw HttpException(response.responseCode, response.error);
    }
    co_return response;
}

}  // namespace platform
