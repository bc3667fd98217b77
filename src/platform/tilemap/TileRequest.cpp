/*
 * Takes one web transfer to a single end: Start sends it, Poll checks it until it is done, and
 * Finish stores the answer and raises OnComplete. Cancel sets done_ itself, so a later Poll
 * returns before it can reach Finish.
 */
#include "platform/tilemap/TileRequest.h"

#include "platform/core/Exceptions.h"

namespace platform {

void TileRequest::Cancel() {
    if (done_) {
        return;
    }
    cancelled_ = true;
    done_ = true;
    cancellation_.Cancel();
}

void TileRequest::Start(IWebRequestService& web, double stallSeconds, std::uint64_t maxBytes) {
    WebRequest request(url_, maxBytes);
    request.stallSeconds = stallSeconds;
    try {
        operation_ = web.Send(std::move(request), cancellation_.Token());
    } catch (const Exception& error) {
        Finish(0, {}, error.what());
    }
}

bool TileRequest::Poll() {
    if (done_) {
        return true;
    }
    if (!operation_ || !operation_->IsDone()) {
        return false;
    }
    try {
        WebResponse response = operation_->Completion().Result();
        // The body of a failed response is dropped, so bytes() stays empty.
        Finish(response.responseCode, response.IsSuccess() ? std::move(response.data) : std::vector<std::uint8_t>{},
               response.error);
    } catch (const OperationCanceledException&) {
        cancelled_ = true;
        done_ = true;
    }
    return true;
}

void TileRequest::Finish(long responseCode, std::vector<std::uint8_t> bytes, std::string error) {
    responseCode_ = responseCode;
    bytes_ = std::move(bytes);
    error_ = std::move(error);
    done_ = true;
    OnComplete.Raise(*this);
}

}  // namespace platform
