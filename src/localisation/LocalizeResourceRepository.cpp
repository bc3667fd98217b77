/*
 * Serves localised strings, assets and file paths by trying the languages in LocalizeService's
 * priority order and taking the first hit. SetPlatform supplies the services, then Initialize
 * readies them, picks the language and fills the string tables in langResources. Strings are
 * answered from memory, while assets are loaded on first request or by LoadResources and stay in
 * the same per-language records until released. A failed table or asset load is caught and costs
 * only that item, so a lookup can still fall back to the next language.
 */
#include "localisation/LocalizeResourceRepository.h"

#include <filesystem>
#include <system_error>

#include "localisation/StringTableReader.h"
#include "platform/core/EngineLog.h"
#include "platform/core/Exceptions.h"
#include "platform/core/PathUtility.h"
#include "platform/core/ReplaceAll.h"

namespace PelmoLib::Localize {

using platform::Asset;
using platform::AssetKind;
using platform::EngineLog;
using platform::ReplaceAll;
using platform::Task;

namespace {

std::string LangName(SystemLanguage lang) { return std::string(platform::SystemLanguageName(lang)); }

// The error_code overload makes a path that cannot be queried count as absent instead of throwing.
bool IsFileOnDisk(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

LocalizeResourceRepository& LocalizeResourceRepository::Instance() {
    static LocalizeResourceRepository instance;
    return instance;
}

void LocalizeResourceRepository::SetPlatform(std::shared_ptr<platform::IAddressableAssets> addressableAssets,
                                             std::shared_ptr<platform::IPackagedAssets> packagedAssets,
                                             std::shared_ptr<const platform::ISystemInfo> systemInfo) {
    addressableAssets_ = std::move(addressableAssets);
    packagedAssets_ = std::move(packagedAssets);
    systemInfo_ = std::move(systemInfo);
}

// Turns a forgotten SetPlatform into a named exception rather than a null dereference.
platform::IAddressableAssets& LocalizeResourceRepository::AddressableAssets() const {
    if (!addressableAssets_) {
        throw platform::InvalidOperationException("LocalizeResourceRepository: no addressable asset loader is set");
    }
    return *addressableAssets_;
}

platform::IPackagedAssets& LocalizeResourceRepository::PackagedAssets() const {
    if (!packagedAssets_) {
        throw platform::InvalidOperationException("LocalizeResourceRepository: no packaged-assets reader is set");
    }
    return *packagedAssets_;
}

std::string LocalizeResourceRepository::ResourcesRootPath() const {
    return platform::JoinPath(PackagedAssets().RootPath(), "res");
}

// initialized_ is set only at the very end, so a run that throws can be started again.
Task<> LocalizeResourceRepository::Initialize() {
    if (initialized_) {
        co_return;
    }
    if (!systemInfo_) {
        throw platform::InvalidOperationException("LocalizeResourceRepository: no system information is set");
    }
    // The loader has to be ready before LoadStrings, which fetches every table through it.
    co_await AddressableAssets().InitializeAsync();
    LocalizeService::ChangeLanguage(systemInfo_->Language());
    PackagedAssets().Initialize();
    co_await LoadStrings();
    EngineLog::Info("LocalizeResourceRepository:Init");
    initialized_ = true;
}

Task<> LocalizeResourceRepository::LoadStrings() {
    for (const auto lang : LocalizeService::TargetLangs()) {
        // One try per language: a missing or malformed table leaves the others unaffected. Read
        // finishes before langResources[lang] is touched, so a throw stores nothing.
        try {
            const auto address = LangName(lang) + "/strings.json";
            const auto table = co_await AddressableAssets().Load<platform::TextAsset>(address);
            if (!table) {
                // Thrown so that a null table ends in the same error line as a failed read.
                throw platform::NullReferenceException();
            }
            langResources[lang].strings = StringTableReader::Read(table->Bytes(), address);
        } catch (const std::exception& e) {
            EngineLog::Error("ConvertError: strings[" + LangName(lang) + "]:" + e.what());
        }
    }
}

std::string LocalizeResourceRepository::GetString(std::string_view resourceName) const {
    if (auto text = FindString(resourceName)) {
        return *std::move(text);
    }
    EngineLog::Error("GetString:ローカライズ情報が取得できませんでした：" + std::string(resourceName));
    return "";
}

// With the priority list [Korean, English], a key found only in the English table gives the
// English text. A key whose text is empty still counts as found and stops the search, which is why
// the result is an optional and not a string.
std::optional<std::string> LocalizeResourceRepository::FindString(std::string_view resourceName) const {
    // The tables are keyed by std::string, so the view is copied once here for all the lookups.
    const std::string key(resourceName);
    for (const auto lang : LocalizeService::PriorityLangNames()) {
        const auto resource = langResources.find(lang);
        if (resource == langResources.end()) {
            continue;
        }
        const auto text = resource->second.strings.find(key);
        if (text != resource->second.strings.end()) {
            return text->second;
        }
    }
    return std::nullopt;
}

void LocalizeResourceRepository::LogDictionaryEntryMissing() {
    EngineLog::Error("GetStringByDictionary:ローカライズ情報が取得できませんでした");
}

// With root "/pkg" and the list [Korean, English], "/pkg/res/{lang}/a.html" is tried first as
// "/pkg/res/Korean/a.html", then as "/pkg/res/English/a.html".
std::string LocalizeResourceRepository::GetFilePath(const std::string& srcPath, std::string_view langReplaceStr) const {
    // Without a packaged-assets reader the root is empty, and every candidate is looked up on
    // disk.
    const auto root = packagedAssets_ ? packagedAssets_->RootPath() : std::string();
    // Only a path below the folder (root and a separator) is a packaged file.
    const auto prefix = root.empty() || root.ends_with('/') ? root : root + "/";
    for (const auto lang : LocalizeService::PriorityLangNames()) {
        const auto candidate = ReplaceAll(srcPath, langReplaceStr, LangName(lang));
        // The separator in the prefix matters: for root "/pkg", the path "/pkg2/a" does not start
        // with "/pkg/" and is checked on disk.
        if (prefix.empty() || !candidate.starts_with(prefix)) {
            if (IsFileOnDisk(candidate)) {
                return candidate;
            }
            continue;
        }
        // The reader is asked for the part below the root, "res/a" for "/pkg/res/a", but the
        // caller gets the full path. A non-empty prefix implies that packagedAssets_ is set.
        const auto relative = candidate.substr(prefix.size());
        EngineLog::Info("tmpPath:" + relative);
        if (packagedAssets_->FileExists(relative)) {
            EngineLog::Info("FileExists!!:" + relative + ":" + candidate);
            return candidate;
        }
    }
    EngineLog::Error("GetFilePath:ローカライズ情報が取得できませんでした：" + srcPath);
    return "";
}

// Null both when the language has no record yet and when nothing is stored under the name; the
// kind of a hit is left to the caller to check.
std::shared_ptr<Asset> LocalizeResourceRepository::FindCached(SystemLanguage lang, const std::string& name) const {
    const auto resource = langResources.find(lang);
    if (resource == langResources.end()) {
        return nullptr;
    }
    const auto entry = resource->second.resourcesDict.find(name);
    return entry != resource->second.resourcesDict.end() ? entry->second : nullptr;
}

// try_emplace keeps an existing entry, which matters when two awaited loads of the same name
// finish one after the other.
void LocalizeResourceRepository::AddLangResource(SystemLanguage lang, const std::string& name,
                                                 std::shared_ptr<Asset> asset) {
    langResources[lang].resourcesDict.try_emplace(name, std::move(asset));
}

Task<std::shared_ptr<Asset>> LocalizeResourceRepository::GetResource(std::string resourceName, AssetKind kind) {
    if (resourceName.empty()) {
        co_return nullptr;
    }
    try {
        // A copy: the list must not change under the loop while a load is awaited.
        const auto langs = LocalizeService::PriorityLangNames();
        for (const auto lang : langs) {
            std::shared_ptr<Asset> asset;
            if (const auto cached = FindCached(lang, resourceName)) {
                // A cached asset of another kind is not loaded again under the wanted kind, since
                // its entry is never replaced; the search moves on to the next language.
                asset = kind.Matches(*cached) ? cached : nullptr;
            } else {
                asset = co_await LoadLangResource(lang, resourceName, kind);
            }
            if (asset) {
                co_return asset;
            }
        }
    } catch (const std::exception& e) {
        // Failed loads are already caught in LoadLangResource. What arrives here, such as an unset
        // loader, ends the search for all languages, and the warning below follows as well.
        EngineLog::Error(std::string("GetResource:") + e.what());
    }
    EngineLog::Warning("ローカライズResourceが見つかりませんでした:" + resourceName);
    co_return nullptr;
}

// The name is taken by value so that the coroutine owns it across the wait. A failed load is
// logged and returned as null, which sends GetResource to the next language.
Task<std::shared_ptr<Asset>> LocalizeResourceRepository::LoadLangResource(SystemLanguage lang, std::string resourceName,
                                                                          AssetKind kind) {
    const auto address = LangName(lang) + "/" + resourceName;
    EngineLog::Info("リソースがキャッシュ化されていません：非同期で読み込みます:" + address);
    // Fetched outside the try, so that a missing loader reaches GetResource instead of being
    // logged as a failed load.
    auto& loader = AddressableAssets();
    std::shared_ptr<Asset> asset;
    try {
        asset = co_await loader.LoadAssetAsync(address, kind);
    } catch (const std::exception& e) {
        EngineLog::Error(e.what());
    }
    // The first store wins; this caller still gets what it loaded.
    if (asset) {
        AddLangResource(lang, resourceName, asset);
    }
    co_return asset;
}

// Finds the assets by their addresses: "Korean/logo" has the prefix "Korean/" and is stored as
// "logo", the name under which GetResource looks it up.
Task<> LocalizeResourceRepository::LoadResources(SystemLanguage lang, AssetKind kind) {
    const auto langs = LocalizeService::GetPriorityLangNames(lang);
    const auto locators = AddressableAssets().ResourceLocators();
    for (const auto& locator : locators) {
        for (const auto l : langs) {
            const auto prefix = LangName(l) + "/";
            for (const auto& key : locator.keys) {
                if (!key.starts_with(prefix)) {
                    continue;
                }
                const auto name = key.substr(prefix.size());
                // The cache of the requested language is checked even in the pass for the default
                // one. Once "Korean/logo" is stored, "English/logo" is skipped in a Korean
                // preload, because lookups in Korean would not get that far.
                if (FindCached(langs.front(), name)) {
                    continue;
                }
                std::shared_ptr<Asset> asset;
                try {
                    asset = co_await AddressableAssets().LoadAssetAsync(key, kind);
                } catch (const std::exception&) {
                    // Files of other kinds share the folders: they are skipped.
                }
                if (asset) {
                    AddLangResource(l, name, std::move(asset));
                }
            }
        }
    }
}

// The languages are loaded one after another; each is awaited before the next starts.
Task<> LocalizeResourceRepository::LoadResources(AssetKind kind) {
    for (const auto lang : LocalizeService::TargetLangs()) {
        co_await LoadResources(lang, kind);
    }
}

// Only hands the assets back and leaves the dictionary as it is. The caller must drop the entries
// afterwards, or a later release would hand back the same assets again.
void LocalizeResourceRepository::ReleaseAssets(const LangResource& resource) {
    for (const auto& [name, asset] : resource.resourcesDict) {
        AddressableAssets().Release(asset);
    }
}

// Tests the pointer instead of calling AddressableAssets(), so that releasing empty caches works
// without a loader.
void LocalizeResourceRepository::UnloadUnusedAssets() {
    if (addressableAssets_) {
        addressableAssets_->UnloadUnusedAssets();
    }
}

void LocalizeResourceRepository::ReleaseResources(SystemLanguage lang, AssetKind kind) {
    const auto resource = langResources.find(lang);
    if (resource != langResources.end()) {
        // Release and removal happen in the same step, so no released asset can be found in the
        // cache. Assets of other kinds and the strings stay.
        std::erase_if(resource->second.resourcesDict, [&](const auto& entry) {
            // Entries are never null: both callers of AddLangResource test the asset first.
            if (!kind.Matches(*entry.second)) {
                return false;
            }
            AddressableAssets().Release(entry.second);
            return true;
        });
    }
    UnloadUnusedAssets();
}

// Keeps the string tables, so texts can still be looked up while assets are loaded anew on demand.
void LocalizeResourceRepository::ReleaseAllResources() {
    for (auto& [lang, resource] : langResources) {
        ReleaseAssets(resource);
        resource.resourcesDict.clear();
    }
    UnloadUnusedAssets();
}

// Drops the string tables along with the assets, so string lookups find nothing afterwards. Unlike
// ReleaseAllResources it does not ask the loader to unload unused assets.
void LocalizeResourceRepository::Dispose() {
    for (const auto& [lang, resource] : langResources) {
        ReleaseAssets(resource);
    }
    langResources.clear();
}

}  // namespace PelmoLib::Localize
