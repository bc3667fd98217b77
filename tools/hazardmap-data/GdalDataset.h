#pragma once

#include <gdal_priv.h>

#include <filesystem>
#include <string>
#include <vector>

namespace QUVO_Base::DataTool {

// Opens files through GDAL, which registers its drivers on first use. Only existing files are opened, so a
// source name never reaches GDAL's network or archive paths.
class GdalDataset {
  public:
    // flags: GDAL_OF_VECTOR or GDAL_OF_RASTER. Throws platform::IOException naming the file and GDAL's reason.
    static GDALDatasetUniquePtr Open(const std::filesystem::path& path, unsigned int flags,
                                     const std::vector<std::string>& openOptions = {});
};

}  // namespace QUVO_Base::DataTool
