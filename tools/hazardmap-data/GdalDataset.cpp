/*
 * Opens a file read-only through GDAL and turns a missing file or a failed open into an
 * IOException with the reason.
 */
#include "tools/hazardmap-data/GdalDataset.h"

#include <cpl_error.h>

#include <mutex>

#include "platform/core/Exceptions.h"

namespace QUVO_Base::DataTool {

GDALDatasetUniquePtr GdalDataset::Open(const std::filesystem::path& path, unsigned int flags,
                                       const std::vector<std::string>& openOptions) {
    static std::once_flag registered;
    std::call_once(registered, [] { GDALAllRegister(); });
    if (!std::filesystem::exists(path)) {
        throw platform::IOException("cannot open " + path.string() + ": no such file");
    }
    std::vector<const char*> options;
    for (const auto& option : openOptions) {
        options.push_back(option.c_str());
    }
    // GDAL reads the option list up to a null pointer; the texts stay owned by openOptions.
    options.push_back(nullptr);
    // Clears older errors, so that the message below belongs to this open.
    CPLErrorReset();
    GDALDatasetUniquePtr dataset(GDALDataset::Open(path.c_str(), flags | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR,
                                                   nullptr, options.data(), nullptr));
    if (!dataset) {
        throw platform::IOException("cannot open " + path.string() + ": " + CPLGetLastErrorMsg());
    }
    return dataset;
}

}  // namespace QUVO_Base::DataTool
