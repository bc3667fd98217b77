#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/CancellationToken.h"
#include "platform/core/Event.h"
#include "platform/engine/Texture2D.h"
#include "platform/services/IWebRequestService.h"

namespace platform {

// One download of the tile map: queued by the TileDownloader, which starts it when a slot is free and raises
// OnComplete on the main thread when it ends, whatever its outcome. Cancelled requests complete silently.
class TileRequest {
  public:
    explicit TileRequest(std::string url) : url_(std::move(url)) {}
    TileRequest(const TileRequest&) = delete;
    TileRequest& operator=(const TileRequest&) = delete;

    // Whatever the requester wants back with the answer ("tile": a std::shared_ptr<MapTile>).
    std::map<std::string, std::any> customFields;
    Event<TileRequest&> OnComplete;

    const std::string& url() const { return url_; }
    bool isDone() const { return done_; }
    bool isCancelled() const { return cancelled_; }
    // Empty on success; the transport error or the HTTP status line otherwise.
    const std::string& error() const { return error_; }
    long responseCode() const { return responseCode_; }
    std::int64_t bytesDownloaded() const { return static_cast<std::int64_t>(bytes_.size()); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

    // Decodes the answer into the texture; false (the texture as it was) when it is no PNG or JPEG picture.
    bool LoadImageIntoTexture(Texture2D& texture) const { return texture.LoadImage(bytes_); }

    void Cancel();

  private:
    friend class TileDownloader;

    void Start(IWebRequestService& web, double stallSeconds, std::uint64_t maxBytes);
    // Completes the request once its transfer is done; true when it has ended.
    bool Poll();
    void Finish(long responseCode, std::vector<std::uint8_t> bytes, std::string error);

    std::string url_;
    std::shared_ptr<WebRequestOperation> operation_;
    CancellationTokenSource cancellation_;
    std::vector<std::uint8_t> bytes_;
    std::string error_;
    long responseCode_ = 0;
    bool done_ = false;
    bool cancelled_ = false;
};

}  // namespace platform
