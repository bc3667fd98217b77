#pragma once

#include <memory>
#include <optional>
#include <string>

#include "hazard_data/DataDownloaderBase.h"
#include "hazard_data/DatabaseDecompressier.h"
#include "hazard_data/HazardLayerDownloadCompleteArgs.h"
#include "hazard_data/HazardLayerDownloadErrorArgs.h"
#include "hazard_data/HazardLayerId.h"

namespace QUVO_Base {

// Fetches a layer database package from the layer server with HTTP Basic authorization and installs it.
// One download at a time; each ends in exactly one of OnCompleted, OnError or OnCanceled.
class ExternalHazardLayerDownloader
    : public DataDownloaderBase<HazardLayerDownloadCompleteArgs, HazardLayerDownloadErrorArgs> {
  public:
    // The server folder that holds "<layer id>.zip" and "<layer id>.zip.sha256".
    const std::string dlTargetUrl;

    ExternalHazardLayerDownloader(DatabaseDecompressier::Context context, std::string dlTargetUrl,
                                  const std::optional<std::string>& user, const std::optional<std::string>& password);

    // Returns at once; the outcome arrives as an event on the main thread. CancelDownload clears the busy
    // flag only: the installation runs on to its own event, and a new download into the same folder waits
    // for it to end.
    void StartDownload(HazardLayerId layerId, std::string dstDbPath);

    void WebRequestProgress(float prog) override;

  private:
    platform::Task<> Download(HazardLayerId layerId, std::string dstDbPath);
    platform::Task<> RejectBusy(HazardLayerId layerId, std::string dstDbPath);

    DatabaseDecompressier::Context context_;
    // The header value; it holds the password, so it is never logged.
    std::optional<std::string> authorization;
    // Lets a download that outlives the downloader end without touching it.
    std::shared_ptr<bool> lifetime_ = std::make_shared<bool>(true);
};

}  // namespace QUVO_Base
