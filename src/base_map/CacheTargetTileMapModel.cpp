/*
 * Turns a tile's zoom, x and y into its server address and its cache file path, and reads that
 * file. Both forms come from the strings given to the constructor, which stay fixed for the
 * object's life. One helper lays out the folders for real tiles and for the token template alike,
 * so the two cannot drift apart.
 */
#include "base_map/CacheTargetTileMapModel.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/ReplaceAll.h"

namespace QUVO_Base {
namespace {

std::string FilePath(const std::string& folder, const std::string& zoom, const std::string& x,
                     const std::string& fileName) {
    return (std::filesystem::path(folder) / zoom / x / fileName).string();
}

}  // namespace

// Members are initialised in declaration order, and ext is declared before tileMapUrl, so the
// extension is taken from the argument before it is moved away.
CacheTargetTileMapModel::CacheTargetTileMapModel(std::string tileMapUrl, std::string zoomToken, std::string xToken,
                                                 std::string yToken, std::string downloadTargetPath)
    : zoomToken(std::move(zoomToken)),
      xToken(std::move(xToken)),
      yToken(std::move(yToken)),
      ext(std::filesystem::path(tileMapUrl).extension().string()),
      tileMapUrl(std::move(tileMapUrl)),
      downloadTargetPath_(std::move(downloadTargetPath)) {}

std::string CacheTargetTileMapModel::GetTileMapURL(int zoom, int x, int y) const {
    std::string url = platform::ReplaceAll(tileMapUrl, zoomToken, std::to_string(zoom));
    url = platform::ReplaceAll(std::move(url), xToken, std::to_string(x));
    return platform::ReplaceAll(std::move(url), yToken, std::to_string(y));
}

std::string CacheTargetTileMapModel::GetDownloadTargetFilePath(int zoom, int x, int y) const {
    // With the extension ".png", zoom 16, x 5 and y 7 give <folder>/16/5/7.png.
    return FilePath(downloadTargetPath_, std::to_string(zoom), std::to_string(x), std::to_string(y) + ext);
}

std::optional<std::vector<std::uint8_t>> CacheTargetTileMapModel::ReadCachedTile(int zoom, int x, int y) const {
    const std::string path = GetDownloadTargetFilePath(zoom, x, y);
    std::error_code error;
    // The error_code overload reports a failed lookup as false instead of throwing, so an absent
    // tile is an ordinary miss.
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Catches a file that passed the check above but could not be opened. An empty file still
    // counts as read and gives an empty vector.
    if (!in.is_open() || in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

std::string CacheTargetTileMapModel::GetTileMapProviderURL() const {
    return FilePath(downloadTargetPath_, zoomToken, xToken, yToken + ext);
}

}  // namespace QUVO_Base
