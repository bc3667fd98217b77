/*
 * Ends an operation at most once: whichever of Complete and Cancel comes first decides the
 * outcome, and later calls change nothing.
 */
#include "platform/services/WebRequestOperation.h"

namespace platform {

void WebRequestOperation::Complete(WebResponse response) {
    if (done_) {
        return;
    }
    done_ = true;
    progress_ = 1;
    completion_.TrySetResult(std::move(response));
}

void WebRequestOperation::Cancel() {
    if (done_) {
        return;
    }
    done_ = true;
    completion_.TrySetCanceled();
}

}  // namespace platform
