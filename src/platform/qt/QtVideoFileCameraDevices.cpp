/*
 * Offers a single video file as a camera: the only name accepted is the path itself, the requested
 * size is ignored, and each call creates a new texture.
 */
#include "platform/qt/QtVideoFileCameraDevices.h"

#include <filesystem>

#include "platform/core/Exceptions.h"
#include "platform/qt/QtVideoFileTexture.h"

namespace platform {

std::shared_ptr<ICameraTexture> QtVideoFileCameraDevices::Open(const std::string& deviceName, int, int, int fps) {
    if (deviceName != path_) throw ArgumentException("no camera \"" + deviceName + "\"");
    std::error_code error;
    // With an error code a failed lookup returns false instead of throwing, and so becomes the
    // IOException.
    if (!std::filesystem::is_regular_file(path_, error)) {
        throw IOException("no video file \"" + path_ + "\"");
    }
    return std::make_shared<QtVideoFileTexture>(path_, fps);
}

}  // namespace platform
