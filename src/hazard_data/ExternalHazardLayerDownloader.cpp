/*
 * Turns a layer id into a package address, hands it to DatabaseDecompressier::Execute and reports
 * the outcome as one event. StartDownload reads the busy flag and starts one of two coroutines
 * without awaiting it: Download for the real work, or RejectBusy when a download is still running.
 * Both take a weak_ptr to lifetime_ before they suspend and test it before they touch a member
 * again, because the downloader may be destroyed meanwhile.
 */
#include "hazard_data/ExternalHazardLayerDownloader.h"

#include "platform/core/CompositeFormat.h"
#include "platform/core/Delays.h"
#include "platform/core/EngineLog.h"
#include "platform/core/Exceptions.h"
#include "platform/core/PathUtility.h"

namespace QUVO_Base {

// The base is initialised first, so context.web is read before context is moved into context_.
ExternalHazardLayerDownloader::ExternalHazardLayerDownloader(DatabaseDecompressier::Context context,
                                                             std::string dlTargetUrl,
                                                             const std::optional<std::string>& user,
                                                             const std::optional<std::string>& password)
    : DataDownloaderBase(context.web),
      dlTargetUrl(std::move(dlTargetUrl)),
      context_(std::move(context)),
      authorization(BasicAuthenticate(user, password)) {}

void ExternalHazardLayerDownloader::StartDownload(HazardLayerId layerId, std::string dstDbPath) {
    if (isDownloading()) {
        RejectBusy(layerId, std::move(dstDbPath)).Forget();
        return;
    }
    // Set before Download starts, so a second call made while it is suspended goes to RejectBusy.
    SetIsDownloading(true);
    Download(layerId, std::move(dstDbPath)).Forget();
}

void ExternalHazardLayerDownloader::WebRequestProgress(float prog) {
    platform::EngineLog::Info("WebRequestProgress:" + platform::ShortestText(prog));
    InvokeProgress(prog);
}

platform::Task<> ExternalHazardLayerDownloader::RejectBusy(HazardLayerId layerId, std::string dstDbPath) {
    const std::weak_ptr<bool> alive = lifetime_;
    // The wait lets StartDownload return before the error event is raised. The busy flag stays
    // set, since it belongs to the running download.
    co_await platform::Delay(0.1);
    if (alive.expired()) {
        co_return;
    }
    const platform::InvalidOperationException error("ダウンロード処理中です");
    platform::EngineLog::Error(error.what());
    InvokeError(HazardLayerDownloadErrorArgs{layerId, dstDbPath, std::make_exception_ptr(error)});
}

platform::Task<> ExternalHazardLayerDownloader::Download(HazardLayerId layerId, std::string dstDbPath) {
    const std::weak_ptr<bool> alive = lifetime_;
    std::exception_ptr error;
    try {
        co_await DatabaseDecompressier::Execute(context_, platform::JoinPath(dlTargetUrl, layerId.ToString() + ".zip"),
                                                dstDbPath, authorization);
    } catch (const platform::OperationCanceledException& e) {
        if (alive.expired()) {
            co_return;
        }
        // Cleared before the event, so that a handler can start the next download at once.
        SetIsDownloading(false);
        platform::EngineLog::Warning(e.what());
        InvokeCanceled();
        co_return;
    } catch (const std::exception& e) {
        // Kept for later: the event is raised outside the handler, after the lifetime check.
        error = std::current_exception();
        platform::EngineLog::Error(e.what());
    }
    if (alive.expired()) {
        co_return;
    }
    SetIsDownloading(false);
    if (error) {
        InvokeError(HazardLayerDownloadErrorArgs{layerId, dstDbPath, error});
    } else {
        InvokeCompleted(HazardLayerDownloadCompleteArgs{layerId, dstDbPath});
    }
}

}  // namespace QUVO_Base
