#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hazard_data/BasicAuthenticate.h"
#include "platform/core/CancellationToken.h"
#include "platform/core/Delays.h"
#include "platform/core/Event.h"
#include "platform/core/Task.h"
#include "platform/services/IWebRequestService.h"

namespace QUVO_Base {

// The common base of the downloaders: the four download events, the busy flag, cancellation of the
// running transfers and one awaitable transfer. Main thread only.
template <class TComplete, class TError>
class DataDownloaderBase {
  public:
    // Subscribers add and remove themselves; only the downloader raises them.
    platform::Event<float> OnProgress;
    platform::Event<TError> OnError;
    platform::Event<TComplete> OnCompleted;
    platform::Event<> OnCanceled;

    explicit DataDownloaderBase(platform::IWebRequestService& web) : web_(web) {}
    virtual ~DataDownloaderBase() { CancelRequests(); }
    DataDownloaderBase(const DataDownloaderBase&) = delete;
    DataDownloaderBase& operator=(const DataDownloaderBase&) = delete;

    bool isDownloading() const { return isDownloading_; }

    // Clears the busy flag and cancels every running transfer.
    virtual void CancelDownload() { CancelRequests(); }
    virtual void Dispose() { CancelRequests(); }
    virtual void WebRequestProgress(float) {}

  protected:
    std::vector<std::shared_ptr<platform::CancellationTokenSource>> requestCancelTaskSrcs;

    void SetIsDownloading(bool downloading) { isDownloading_ = downloading; }
    platform::IWebRequestService& Web() { return web_; }

    void InvokeProgress(float progress) { OnProgress.Raise(progress); }
    void InvokeError(const TError& args) { OnError.Raise(args); }
    void InvokeCompleted(const TComplete& args) { OnCompleted.Raise(args); }
    void InvokeCanceled() { OnCanceled.Raise(); }

    static constexpr double kSettleSeconds = 0.2;

    // The body of a 200 answer, nothing for any other status, after a settling pause once the final progress is
    // reported. A connection or HTTP error, or a cancellation, fails the task, and its cancellation source then
    // stays listed until CancelDownload.
    platform::Task<std::optional<std::vector<std::uint8_t>>> ExecuteRequestToGetTaskAsync(
        platform::WebRequest request, double settleSeconds = kSettleSeconds) {
        auto source = std::make_shared<platform::CancellationTokenSource>();
        requestCancelTaskSrcs.push_back(source);
        platform::WebResponse response = co_await web_.SendAsync(
            std::move(request), source->Token(), [this](float progress) { WebRequestProgress(progress); });
        std::erase(requestCancelTaskSrcs, source);
        if (response.responseCode != 200) {
            co_return std::nullopt;
        }
        WebRequestProgress(1);
        if (settleSeconds > 0) {
            co_await platform::Delay(settleSeconds);
        }
        co_return std::move(response.data);
    }

    static std::optional<std::string> BasicAuthenticate(const std::optional<std::string>& username,
                                                        const std::optional<std::string>& password) {
        return QUVO_Base::BasicAuthenticate(username, password);
    }

  private:
    void CancelRequests() {
        isDownloading_ = false;
        const auto sources = std::move(requestCancelTaskSrcs);
        requestCancelTaskSrcs.clear();
        for (const auto& source : sources) {
            source->Cancel();
        }
    }

    platform::IWebRequestService& web_;
    bool isDownloading_ = false;
};

}  // namespace QUVO_Base
