/*
 * Turns the parsed command line into the folders and services the scene starts with. DataFolder
 * runs first, and its result is passed to Create, which checks the assets folder, opens the saved
 * settings and loads the deployment from the assets. Later steps build on earlier ones: the
 * password needs the settings, and the device needs the deployment's start location. A folder or
 * camera file that cannot be used ends in an exception here, before the scene exists.
 */
#include "app/DesktopServices.h"

#include <QDesktopServices>
#include <QStandardPaths>
#include <QUrl>
#include <filesystem>
#include <system_error>

#include "platform/core/EngineLog.h"
#include "platform/core/Exceptions.h"
#include "platform/core/PathUtility.h"
#include "platform/qt/QtCameraDevices.h"
#include "platform/qt/QtLocationService.h"
#include "platform/qt/QtPersistentSettings.h"
#include "platform/qt/QtSystemInfo.h"
#include "platform/qt/QtVideoFileCameraDevices.h"
#include "platform/services/CurlWebRequestService.h"
#include "platform/services/FixedLanguageSystemInfo.h"

namespace QUVO_Base {
namespace {

// "--option: " before a message about the folder an option named; nothing for a built-in folder.
std::string OptionPrefix(const std::string& option, const std::string& value) {
    return value.empty() ? "" : option + ": ";
}

// A headless run has nobody to look at a browser: it names the address in the log instead.
std::function<void(const std::string&)> UrlOpener(bool headless) {
    if (headless) {
        return [](const std::string& url) { platform::EngineLog::Info("Not opened in a headless run: " + url); };
    }
    return [](const std::string& url) { QDesktopServices::openUrl(QUrl(QString::fromStdString(url))); };
}

// DesktopCamera calls this for files and system cameras only, since it builds the synthetic source
// itself and needs no devices for none. Whatever is not a file is therefore a system camera, whose
// name may be empty.
std::shared_ptr<platform::ICameraDevices> CameraSources(const DesktopCamera::Source& source) {
    if (source.kind == DesktopCamera::Source::Kind::File) {
        return std::make_shared<platform::QtVideoFileCameraDevices>(source.value);
    }
    return std::make_shared<platform::QtCameraDevices>(source.value);
}

}  // namespace

std::string DesktopServices::DataFolder(const AppOptions& options) {
    std::string folder = options.dataDir;
    if (folder.empty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation).toStdString();
    }
    std::error_code error;
    // A folder that already exists is no error. The separate folder test covers a path that is
    // there but is something else, for which the message has no system error to quote.
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder)) {
        throw platform::IOException(OptionPrefix("--data-dir", options.dataDir) + "cannot use the data folder \"" +
                                    folder + "\": " + (error ? error.message() : "not a folder"));
    }
    return folder;
}

AppScene::Services DesktopServices::Create(const AppOptions& options, const std::string& stagedAssetsPath,
                                           const std::string& dataFolder) {
    AppScene::Services services;
    services.packagedAssetsPath = options.assetsDir.empty() ? stagedAssetsPath : options.assetsDir;
    // The overload with an error code answers false instead of throwing, so a path that cannot be
    // examined gets the same message as a missing one.
    if (std::error_code error; !std::filesystem::is_directory(services.packagedAssetsPath, error)) {
        throw platform::IOException(OptionPrefix("--assets-dir", options.assetsDir) + "the packaged assets folder \"" +
                                    services.packagedAssetsPath + "\" does not exist");
    }
    services.persistentDataPath = dataFolder;
    services.settings = std::make_shared<platform::QtPersistentSettings>(
        platform::JoinPath(services.persistentDataPath, kSettingsFileName));
    services.deployment = DeploymentSettings::Load(services.packagedAssetsPath);
    // Arguments are applied after the file is loaded, so the command line can override it. The
    // start location used further down must be read after this step.
    services.deployment.ApplyArguments(options.deploymentArguments);
    services.floodLayers = OfferedFloodLayers::Load(services.packagedAssetsPath);
    // The saved password comes from the settings opened above, so they must exist by now.
    services.deployment.ResolvePassword(services.settings->GetString(DeploymentSettings::kPasswordSettingKey, ""));
    services.web = std::make_shared<platform::CurlWebRequestService>();
    std::shared_ptr<const platform::ISystemInfo> system = std::make_shared<platform::QtSystemInfo>();
    if (options.lang) {
        system =
            std::make_shared<platform::FixedLanguageSystemInfo>(system, *platform::ParseSystemLanguage(*options.lang));
    }
    services.systemInfo = std::move(system);
    services.runStart = {options.location, options.zoom, options.splitType};
    services.openUrl = UrlOpener(options.headless);
    services.hazardLayerIds = options.layerIds;
    services.device = DesktopDevice::Config::Load(options.device, services.deployment.startLocation);
    // Load leaves the receiver empty, which means the simulated one; setting it here makes
    // DesktopDevice hand out the real one instead.
    if (!options.device.gpsQt.empty()) {
        services.device.receiver = std::make_shared<platform::QtLocationService>(options.device.gpsQt);
    }
    // Load does not look at the camera file, so it is checked here, where the message can name the
    // option.
    if (std::error_code error;
        !options.device.cameraFile.empty() && !std::filesystem::is_regular_file(options.device.cameraFile, error)) {
        throw platform::IOException("--camera-file: no video file \"" + options.device.cameraFile + "\"");
    }
    // A deterministic run without a camera option gets the synthetic camera, so its pictures do
    // not depend on the machine.
    services.device.camera = DesktopCamera::Source::Choose(options.device, options.Deterministic());
    // Only the function is handed over; no camera or video is opened until DesktopCamera selects a
    // source.
    services.device.cameraSources = CameraSources;
    return services;
}

}  // namespace QUVO_Base
