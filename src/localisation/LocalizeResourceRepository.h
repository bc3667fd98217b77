#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "localisation/LocalizeService.h"
#include "platform/core/Task.h"
#include "platform/services/Asset.h"
#include "platform/services/AssetKind.h"
#include "platform/services/IAddressableAssets.h"
#include "platform/services/IPackagedAssets.h"
#include "platform/services/ISystemInfo.h"
#include "platform/services/TextAsset.h"

namespace PelmoLib::Localize {

// Strings, loaded assets and file paths of every supported language, served in the order of
// LocalizeService.PriorityLangNames. Main thread only; the operations resume on the main thread.
class LocalizeResourceRepository {
  public:
    struct LangResource {
        // An asset once stored under a name is never replaced.
        std::unordered_map<std::string, std::shared_ptr<platform::Asset>> resourcesDict;
        std::unordered_map<std::string, std::string> strings;
    };

    // Replaced by a language name in paths and addresses.
    static constexpr std::string_view LocalizeFormatSpecifier = "{lang}";

    static LocalizeResourceRepository& Instance();

    LocalizeResourceRepository() = default;
    LocalizeResourceRepository(const LocalizeResourceRepository&) = delete;
    LocalizeResourceRepository& operator=(const LocalizeResourceRepository&) = delete;

    // The platform services; the application sets them before Initialize().
    void SetPlatform(std::shared_ptr<platform::IAddressableAssets> addressableAssets,
                     std::shared_ptr<platform::IPackagedAssets> packagedAssets,
                     std::shared_ptr<const platform::ISystemInfo> systemInfo);

    // The packaged-assets folder joined with "res": the root of the localised packaged pages.
    std::string ResourcesRootPath() const;

    // Chooses the language from the system and loads the string tables of all supported languages.
    platform::Task<> Initialize();
    bool isInitialized() const { return initialized_; }

    // "" with an error line when no language of the priority list has the key.
    std::string GetString(std::string_view resourceName) const;
    // The same for a key the tables may leave out: none, and no error line, when no language has it.
    std::optional<std::string> FindString(std::string_view resourceName) const;

    // src maps language names to texts (any map with find by std::string).
    template <class Map>
    std::string GetStringByDictionary(const Map& src) const {
        for (const auto lang : LocalizeService::PriorityLangNames()) {
            const auto entry = src.find(std::string(platform::SystemLanguageName(lang)));
            if (entry != src.end()) {
                return entry->second;
            }
        }
        LogDictionaryEntryMissing();
        return "";
    }

    // srcPath with langReplaceStr replaced by the first language whose file exists, on disk or in the
    // packaged assets; "" with an error line when none does.
    std::string GetFilePath(const std::string& srcPath, std::string_view langReplaceStr) const;

    // The asset of kind T under resourceName in the first language that has one, loaded and cached on
    // first use; none (with a warning) when no language has it.
    template <class T>
    platform::Task<std::shared_ptr<T>> GetResource(std::string resourceName) {
        co_return std::dynamic_pointer_cast<T>(
            co_await GetResource(std::move(resourceName), platform::AssetKind::Of<T>()));
    }

    // Preloads every asset of kind T of lang and of the default language into their caches.
    template <class T>
    platform::Task<> LoadResources(SystemLanguage lang) {
        return LoadResources(lang, platform::AssetKind::Of<T>());
    }
    template <class T>
    platform::Task<> LoadResources() {
        return LoadResources(platform::AssetKind::Of<T>());
    }

    template <class T>
    void ReleaseResources(SystemLanguage lang) {
        ReleaseResources(lang, platform::AssetKind::Of<T>());
    }
    template <class T>
    void ReleaseResources() {
        for (const auto lang : LocalizeService::TargetLangs()) {
            ReleaseResources(lang, platform::AssetKind::Of<T>());
        }
    }
    void ReleaseAllResources();
    void Dispose();

  private:
    platform::Task<> LoadStrings();
    platform::Task<std::shared_ptr<platform::Asset>> GetResource(std::string resourceName, platform::AssetKind kind);
    platform::Task<std::shared_ptr<platform::Asset>> LoadLangResource(SystemLanguage lang, std::string resourceName,
                                                                      platform::AssetKind kind);
    platform::Task<> LoadResources(SystemLanguage lang, platform::AssetKind kind);
    platform::Task<> LoadResources(platform::AssetKind kind);
    void ReleaseResources(SystemLanguage lang, platform::AssetKind kind);
    void ReleaseAssets(const LangResource& resource);
    void UnloadUnusedAssets();
    void AddLangResource(SystemLanguage lang, const std::string& name, std::shared_ptr<platform::Asset> asset);
    std::shared_ptr<platform::Asset> FindCached(SystemLanguage lang, const std::string& name) const;
    platform::IAddressableAssets& AddressableAssets() const;
    platform::IPackagedAssets& PackagedAssets() const;
    static void LogDictionaryEntryMissing();

    std::shared_ptr<platform::IAddressableAssets> addressableAssets_;
    std::shared_ptr<platform::IPackagedAssets> packagedAssets_;
    std::shared_ptr<const platform::ISystemInfo> systemInfo_;
    std::map<SystemLanguage, LangResource> langResources;
    bool initialized_ = false;
};

}  // namespace PelmoLib::Localize
