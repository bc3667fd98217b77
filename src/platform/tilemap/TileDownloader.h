#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/services/IWebRequestService.h"
#include "platform/tilemap/TileRequest.h"

namespace platform {

// Runs the tile map's downloads a few at a time, so the tile service sees no more than maxParallel requests of
// ours at once; the rest wait in order. Nothing here blocks: Update starts and completes requests each frame.
// A request whose server goes quiet fails after stallSeconds and frees its slot.
class TileDownloader {
  public:
    static constexpr int kDefaultMaxParallel = 4;
    // A tile is a picture of 256 x 256 pixels: a few hundred KiB at most.
    static constexpr std::uint64_t kDefaultMaxTileBytes = std::uint64_t{4} << 20;

    int maxParallel = kDefaultMaxParallel;
    double stallSeconds = WebRequest::kDefaultStallSeconds;
    std::uint64_t maxTileBytes = kDefaultMaxTileBytes;
    std::shared_ptr<IWebRequestService> web;

    // Queues the request; it starts at a later Update.
    void Enqueue(std::shared_ptr<TileRequest> request);
    // Completes what ended, then starts queued requests while slots are free. Without a web service requests wait.
    void Update();
    // Cancels everything queued or running.
    void CancelAll();

    std::size_t RunningCount() const { return running_.size(); }
    std::size_t QueuedCount() const { return queued_.size(); }

  private:
    void CompleteFinished();
    void StartQueued();

    std::deque<std::shared_ptr<TileRequest>> queued_;
    std::vector<std::shared_ptr<TileRequest>> running_;
};

}  // namespace platform
