#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Event.h"
#include "platform/tilemap/MapTile.h"
#include "platform/tilemap/TileDownloader.h"
#include "platform/tilemap/TileProvider.h"

namespace platform {

// The tile list of the map and the loading of its tiles. The list doubles as the memory cache of decoded tiles:
// tiles out of view stay until the list holds more than maxTiles, then the least recently shown go. Before a tile
// loads, OnPrepareDownloadTile is raised; then the download hook, when set, takes the tile instead of the
// component's own download (it may mark the tile loaded or call StartDownloadTile). Main thread only; the lock
// guards walks of the list by whoever else holds a tile.
class TileManager {
  public:
    using DownloadHook = std::function<void(const std::shared_ptr<MapTile>&)>;

    static constexpr std::size_t kDefaultMaxTiles = 256;
    static constexpr double kFirstRetrySeconds = 2.0;
    static constexpr double kMaxRetrySeconds = 60.0;

    explicit TileManager(TileDownloader& downloader) : downloader_(downloader) {}
    ~TileManager();
    TileManager(const TileManager&) = delete;
    TileManager& operator=(const TileManager&) = delete;

    std::size_t maxTiles = kDefaultMaxTiles;
    Event<const std::shared_ptr<MapTile>&> OnPrepareDownloadTile;
    // A tile's picture arrived or failed: the map redraws.
    Event<> OnTileChanged;

    std::recursive_mutex& lock() { return lock_; }
    const std::vector<std::shared_ptr<MapTile>>& tiles() const { return tiles_; }
    std::shared_ptr<MapTile> Find(int zoom, int x, int y) const;

    void SetDownloadHook(DownloadHook hook) { hook_ = std::move(hook); }
    void ClearDownloadHook() { hook_ = nullptr; }
    bool hasDownloadHook() const { return static_cast<bool>(hook_); }

    // The frame clock, for retries and for the least-recently-shown order.
    void BeginFrame(double time, std::int64_t frame);
    // A tile the view shows now: created and loaded when new, loaded again when its retry is due.
    std::shared_ptr<MapTile> Require(int zoom, int x, int y, const std::string& urlTemplate);
    // Marks a tile as shown in this frame without loading it (a parent standing in).
    void Touch(MapTile& tile) const { tile.lastUsedFrame = frame_; }
    // The component's own download of the tile's picture.
    void StartDownloadTile(const std::shared_ptr<MapTile>& tile);
    // Drops the least recently shown tiles beyond maxTiles; tiles shown in this frame stay.
    void DropUnused();
    // Disposes every tile (a new map type).
    void Clear();

  private:
    static std::uint64_t Key(int zoom, int x, int y);
    void BeginLoad(const std::shared_ptr<MapTile>& tile);
    void OnDownloaded(TileRequest& request, const std::weak_ptr<MapTile>& weakTile);
    void Fail(MapTile& tile, const TileRequest& request);
    void WarnOnce(const std::string& why);
    void Remove(const std::shared_ptr<MapTile>& tile);

    TileDownloader& downloader_;
    std::recursive_mutex lock_;
    std::vector<std::shared_ptr<MapTile>> tiles_;
    std::unordered_map<std::uint64_t, std::shared_ptr<MapTile>> index_;
    DownloadHook hook_;
    double time_ = 0;
    std::int64_t frame_ = 0;
    // One note in the log per run of failures, not one per tile.
    bool failing_ = false;
};

}  // namespace platform
