/*
 * Moves requests from a waiting queue into a limited running list and drops them once polling
 * reports their end. Each update completes before it starts, so a slot freed in this call can be
 * filled in the same call.
 */
#include "platform/tilemap/TileDownloader.h"

#include <algorithm>

namespace platform {

void TileDownloader::Enqueue(std::shared_ptr<TileRequest> request) { queued_.push_back(std::move(request)); }

void TileDownloader::Update() {
    CompleteFinished();
    StartQueued();
}

void TileDownloader::CancelAll() {
    for (const auto& request : queued_) {
        request->Cancel();
    }
    for (const auto& request : running_) {
        request->Cancel();
    }
    queued_.clear();
    running_.clear();
}

void TileDownloader::CompleteFinished() {
    // Completion handlers may queue new requests, so the list is walked by a copy.
    const auto running = running_;
    for (const auto& request : running) {
        if (request->Poll()) {
            std::erase(running_, request);
        }
    }
}

void TileDownloader::StartQueued() {
    // A maxParallel of 0 or less still leaves one slot, so the queue cannot stall on it.
    while (web && !queued_.empty() && static_cast<int>(running_.size()) < std::max(1, maxParallel)) {
        auto request = std::move(queued_.front());
        queued_.pop_front();
        // A request that ended while waiting is discarded without taking a slot.
        if (request->isDone()) {
            continue;
        }
        running_.push_back(request);
        request->Start(*web, stallSeconds, maxTileBytes);
    }
}

}  // namespace platform
