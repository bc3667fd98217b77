/*
 * Gives the tile cache tests a cache service that works on a temporary folder and downloads from a
 * local tile server, plus small helpers for files. A test calls ServeArea for the size it will
 * download, runs the downloader, and then compares the files on disk with CachePath or FilesBelow.
 * The service is initialised and given its target map in the constructor, so model() and
 * downloader() can be used straight away.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base_map/TileMapCacheDownloader.h"
#include "base_map/TileMapCacheService.h"
#include "localisation/TempFolder.h"
#include "platform/services/CurlWebRequestService.h"
#include "platform/testing/LocalTileServer.h"

namespace cachetest {

using TempFolder = l10ntest::TempFolder;

// Creates missing parent folders first, since a stream cannot open a file in a folder that does
// not exist. Existing content is replaced.
inline void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as empty, so a test that must tell the two apart has to check
// for existence.
inline std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every regular file below a folder, as paths relative to it.
inline std::vector<std::string> FilesBelow(const std::string& folder) {
    std::vector<std::string> files;
    // With the error code, a folder that does not exist gives an empty list instead of an
    // exception.
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; ++it) {
        if (it->is_regular_file()) {
            files.push_back(std::filesystem::relative(it->path(), folder).string());
        }
    }
    return files;
}

// The tile cache service on a data folder of its own, downloading from a local tile server.
class TileCacheFixture {
  public:
    static constexpr double kLat = 35.68;
    static constexpr double kLon = 139.77;

    // The service is built from data and web, so both must be declared above it. Destruction runs
    // in reverse, which ends the service before its folder.
    TempFolder data;
    platform::LocalTileServer server;
    std::shared_ptr<platform::CurlWebRequestService> web = std::make_shared<platform::CurlWebRequestService>();
    QUVO_Base::TileMapCacheService service{data.Path(), web};

    TileCacheFixture() {
        service.Initialize();
        service.CreateTargetTileMapInfo(server.UrlTemplate(), "{zoom}", "{x}", "{y}");
    }

    const QUVO_Base::CacheTargetTileMapModel& model() const { return *service.targetTileMapMdl(); }
    QUVO_Base::TileMapCacheDownloader& downloader() const { return *service.cacheDownloader(); }

    // Serves every tile of a download of this size around the fixture's point.
    void ServeArea(float km) {
        // Centre tile and half width are computed with the downloader's own functions for each of
        // its zooms, so the served square follows any change in them.
        for (const int zoom : QUVO_Base::TileMapCacheDownloader::zooms) {
            server.ServeAround(zoom, QUVO_Base::TileMapCacheDownloader::Lon2tile(zoom, kLon),
                               QUVO_Base::TileMapCacheDownloader::Lat2tile(zoom, kLat),
                               QUVO_Base::TileMapCacheDownloader::SquareHalfWidth(zoom, km));
        }
    }

    // Asks the model for the path, so tests do not repeat the cache's folder layout.
    std::string CachePath(const QUVO_Base::TileMapCacheDownloader::TileInfo& tile) const {
        return model().GetDownloadTargetFilePath(tile.zoom, tile.x, tile.y);
    }
};

}  // namespace cachetest
