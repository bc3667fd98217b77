#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "tools/hazardmap-data/ProjectFile.h"

namespace QUVO_Base::DataTool {

// Renders a raster hazard map (a GeoTIFF of classes, or of RGB(A) colours) into the map's XYZ tiles: 256-pixel
// PNGs in Web Mercator at every zoom from minZoom to maxZoom, warped by GDAL with nearest-neighbour sampling so
// classes stay classes. Classes take the raster's colour table; other values and no-data stay clear, and tiles
// that stay wholly clear are left out.
class RasterTiler {
  public:
    static constexpr int tileSize = 256;

    // The tiles, by their path in the package (the raster's url filled in), written below outFolder.
    // Throws platform::IOException or platform::FormatException for a raster that cannot be rendered.
    static std::map<std::string, std::filesystem::path> Render(const ProjectFile::Raster& raster,
                                                               const std::filesystem::path& projectFolder,
                                                               const std::filesystem::path& outFolder);
};

}  // namespace QUVO_Base::DataTool
