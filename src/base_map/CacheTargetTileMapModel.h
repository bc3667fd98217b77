#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace QUVO_Base {

// What the offline cache holds: the URL template of the cached base map and where each of its tiles lies on disk,
// <downloadTargetPath>/<zoom>/<x>/<y><ext>, the picture exactly as the server sent it.
class CacheTargetTileMapModel {
  public:
    CacheTargetTileMapModel(std::string tileMapUrl, std::string zoomToken, std::string xToken, std::string yToken,
                            std::string downloadTargetPath);

    const std::string zoomToken;
    const std::string xToken;
    const std::string yToken;
    // The template's extension with its point (".png").
    const std::string ext;
    const std::string tileMapUrl;

    // The cache folder.
    const std::string& downloadTargetPath() const { return downloadTargetPath_; }

    std::string GetTileMapURL(int zoom, int x, int y) const;
    std::string GetDownloadTargetFilePath(int zoom, int x, int y) const;
    // The bytes of the tile's cache file; none when there is no such file or it cannot be read.
    std::optional<std::vector<std::uint8_t>> ReadCachedTile(int zoom, int x, int y) const;
    // The cache layout as a template, with the tokens in place of the numbers.
    std::string GetTileMapProviderURL() const;

  private:
    std::string downloadTargetPath_;
};

}  // namespace QUVO_Base
