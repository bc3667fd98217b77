/*
 * Replaces the web service in tests with one whose timing the test controls. Send notes the URL
 * and queues an operation, and Update completes what was queued, so the owner has to call Update
 * for answers to arrive.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/CancellationToken.h"
#include "platform/services/IWebRequestService.h"

namespace artest {

// Answers GET requests from a table of bodies by URL, one frame later (at Update): a known URL with 200 and its
// body, any other with 404. Cancelling a request's token cancels it at once.
class FakeWebRequests : public platform::IWebRequestService {
  public:
    // Looked up in Update, not in Send, so a body added in between is still served.
    std::map<std::string, std::vector<std::uint8_t>> bodies;
    std::vector<std::string> requested;

    std::shared_ptr<platform::WebRequestOperation> Send(platform::WebRequest request,
                                                        platform::CancellationToken token = {}) override {
        // Recorded before the request is moved into the operation.
        requested.push_back(request.url);
        auto operation = std::make_shared<platform::WebRequestOperation>(std::move(request));
        // Weak, so the token's callback does not keep a finished operation alive.
        std::weak_ptr<platform::WebRequestOperation> weak = operation;
        pending_.push_back({operation, token.Register([weak] {
                                if (auto op = weak.lock()) op->Cancel();
                            })});
        return operation;
    }

    void Update() override {
        // The queue is taken out first, so a request sent while an answer is being handled waits
        // for the next Update and does not disturb this loop.
        auto due = std::move(pending_);
        pending_.clear();
        for (auto& entry : due) {
            entry.operation->Complete(Answer(entry.operation->Request().url));
        }
    }

    // Cancelled requests count too, until the next Update.
    std::size_t PendingCount() const { return pending_.size(); }

  private:
    struct Pending {
        std::shared_ptr<platform::WebRequestOperation> operation;
        platform::CancellationRegistration registration;
    };

    platform::WebResponse Answer(const std::string& url) const {
        platform::WebResponse response;
        const auto found = bodies.find(url);
        if (found == bodies.end()) {
            response.result = platform::WebResponse::Result::ProtocolError;
            response.responseCode = 404;
            response.error = "HTTP/1.1 404 Not Found";
            return response;
        }
        response.responseCode = 200;
        response.data = found->second;
        return response;
    }

    std::vector<Pending> pending_;
};

}  // namespace artest
