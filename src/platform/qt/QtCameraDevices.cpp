/*
 * Identifies cameras by their description text and asks Qt for the list at each call, so a name
 * from DeviceNames can be gone when Open looks for it.
 */
#include "platform/qt/QtCameraDevices.h"

#include <QMediaDevices>

#include "platform/core/Exceptions.h"
#include "platform/qt/QtCameraTexture.h"

namespace platform {

std::vector<std::string> QtCameraDevices::DeviceNames() const {
    std::vector<std::string> names;
    for (const QCameraDevice& device : QMediaDevices::videoInputs()) {
        const std::string name = device.description().toStdString();
        if (onlyName_.empty() || name == onlyName_) names.push_back(name);
    }
    return names;
}

std::shared_ptr<ICameraTexture> QtCameraDevices::Open(const std::string& deviceName, int width, int height, int fps) {
    for (const QCameraDevice& device : QMediaDevices::videoInputs()) {
        // Of two cameras with the same description, the first one listed is opened.
        if (device.description().toStdString() == deviceName) {
            return std::make_shared<QtCameraTexture>(device, width, height, fps);
        }
    }
    throw ArgumentException("no camera \"" + deviceName + "\"");
}

}  // namespace platform
