#include "app/DesktopServices.h"

#include <QDesktopServices>
#include <QStandardPaths>
#include <QUrl>
#include <filesystem>
#include <system_error>

#include "platform/core/EngineLog.h"
#include "platform/core/Exceptions.h"
#include "platform/core/PathUtility.h"
#include "platform/qt/QtPersistentSettings.h"
#include "platform/qt/QtSystemInfo.h"
#include "platform/services/CurlWebRequestService.h"
#include "platform/services/FixedLanguageSystemInfo.h"

namespace QUVO_Base {
namespace {

std::string DataFolder(const AppOptions& options) {
    std::string folder = options.dataDir;
    if (folder.empty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation).toStdString();
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder)) {
        throw platform::IOException("cannot use the data folder \"" + folder + "\"");
    }
    return folder;
}

// A headless run has nobody to look at a browser: it names the address in the log instead.
std::function<void(const std::string&)> UrlOpener(bool headless) {
    if (headless) {
        return [](const std::string& url) { platform::EngineLog::Info("Not opened in a headless run: " + url); };
    }
    return [](const std::string& url) { QDesktopServices::openUrl(QUrl(QString::fromStdString(url))); };
}

}  // namespace

AppScene::Services DesktopServices::Create(const AppOptions& options, const std::string& stagedAssetsPath) {
    AppScene::Services services;
    services.packagedAssetsPath = options.assetsDir.empty() ? stagedAssetsPath : options.assetsDir;
    services.persistentDataPath = DataFolder(options);
    services.settings = std::make_shared<platform::QtPersistentSettings>(
        platform::JoinPath(services.persistentDataPath, kSettingsFileName));
    services.deployment = DeploymentSettings::Load(services.packagedAssetsPath);
    services.deployment.ApplyArguments(options.deploymentArguments);
    services.deployment.ResolvePassword(services.settings->GetString(DeploymentSettings::kPasswordSettingKey, ""));
    services.web = std::make_shared<platform::CurlWebRequestService>();
    std::shared_ptr<const platform::ISystemInfo> system = std::make_shared<platform::QtSystemInfo>();
    if (options.lang) {
        system =
            std::make_shared<platform::FixedLanguageSystemInfo>(system, *platform::ParseSystemLanguage(*options.lang));
    }
    services.systemInfo = std::move(system);
    services.runStart = {options.location, options.zoom};
    services.openUrl = UrlOpener(options.headless);
    services.hazardLayerIds = options.layerIds;
    return services;
}

}  // namespace QUVO_Base
